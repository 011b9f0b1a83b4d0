/*
 * Notes the first frame's time, then waits for the menu to open and writes the startup line once.
 */
#include "StartupReport.h"

#include <cstdio>
#include <ostream>

#include "game/GameManager.h"

void StartupReport::FrameDone(const game::GameManager& gm, long frame, std::ostream* out) {
    if (written_) return;
    if (firstFrameMs_ < 0) firstFrameMs_ = Since();
    if (!gm.IsMenuOpen()) return;
    // Set even without an output stream, so later frames return at the first test.
    written_ = true;
    if (!out) return;
    char line[200];
    std::snprintf(line, sizeof(line), "{\"event\":\"startup\",\"firstFrameMs\":%.1f,\"levelBuiltMs\":%.1f,\"menuMs\":%.1f,\"menuFrame\":%ld}",
                  firstFrameMs_, levelBuiltMs_, Since(), frame);
    *out << line << std::endl;
}
