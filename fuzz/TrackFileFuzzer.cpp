// Feeds arbitrary bytes to the track reader as a track file: reading must never crash, hang or
// grow without bound, and a file it accepts must build into a scene and run its first frame
// (the road mesh and its Bullet shape included).
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "scene/TrackTemplates.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto track = scene::ParseTrackTemplate(text, "fuzz.json", 1, {}, error);
    if (!track) {
        if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();  // every rejection names the file
        return 0;
    }
    platform::Scene world;
    world.Instantiate(*track);
    world.Frame(platform::Time::fixedDeltaTime);
    return 0;
}
