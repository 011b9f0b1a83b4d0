/*
 * Waits for a race to reach the fixed time, then writes one JSON line of memory figures.
 */
#include "MemoryReport.h"

#include <cstdio>
#include <ostream>

#include "game/GameManager.h"
#include "platform/core/ProcessMemory.h"
#include "platform/core/Time.h"

void MemoryReport::FrameDone(const game::GameManager& gm, long frame, std::ostream* out) {
    if (written_ || !out || !gm.race.raceStarted) return;
    const double raceSeconds = platform::Time::timeAsDouble() - gm.RaceStartTime();
    if (raceSeconds < kRaceSeconds) return;
    // Set before the account is read, so a system that gives none is not asked again on each later
    // frame.
    written_ = true;
    const platform::ProcessMemory m = platform::ProcessMemory::Read();
    if (!m.known) return;
    char line[240];
    // Left empty, this fragment drops the heapSizeMb field from the line and the JSON stays valid.
    char heapSize[40] = "";
    if (m.heapSizeMb > 0.0) std::snprintf(heapSize, sizeof(heapSize), ",\"heapSizeMb\":%.1f", m.heapSizeMb);
    std::snprintf(line, sizeof(line),
                  "{\"event\":\"memory\",\"raceSeconds\":%.1f,\"residentMb\":%.1f,\"driverMb\":%.1f,\"heapMb\":%.1f%s,\"frame\":%ld}",
                  raceSeconds, m.residentMb, m.driverMb, m.heapMb, heapSize, frame);
    *out << line << std::endl;
}
