#pragma once
// The game's command line. Flags are outside input: each is checked here, with a clear
// message, before anything starts.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Options {
    bool headless = false;
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string saveDir;
    std::string dataDir;  // tuning.json, tracks/ and strings/; empty: the game's own data folder
    bool autoplay = false;
    int races = 0;            // 0: no limit
    bool report = false;
    bool dumpLevel = false;
    long frames = -1;         // -1: run until quit (headless: until the race count is reached)
    std::vector<float> frameDts;  // headless frame lengths in seconds, cycled; empty: 1/60 s
    int windowWidth = 540;
    int windowHeight = 960;
    int benchRenderFrames = 0;
    float renderScale = 0.0f;  // 0: the saved scale, or chosen from the first frames
    int sceneSamples = 0;      // the 3D scene's samples per pixel; 0: the renderer's own choice
    std::vector<std::pair<float, std::string>> screenshots;
    std::string audioCapture;  // headless: the mixed sound, written to this WAV file
    // Another copy that holds the save folder is asked to hand it over (else this copy, when
    // headless, refuses to start).
    bool takeOver = false;
    // A race sent by a friend. Read by the game, which shows why a code is refused and plays on.
    std::optional<std::string> challenge;
    bool help = false;
};

// Parses argv; on a bad flag returns nothing and writes the reason to `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();
