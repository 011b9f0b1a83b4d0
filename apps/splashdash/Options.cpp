/*
 * Turns argv into an Options value or a reason for refusal. ParseOptions walks the arguments once,
 * fetching a flag's value through a small lambda and handing numbers to the strict parsers above
 * it, which write their result only when the whole text is accepted, except the list parser, which
 * fills its output as it goes. The first bad flag ends the walk with `error` set. Rules that join
 * two flags are checked after the walk.
 */
#include "Options.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

bool ParseLong(std::string_view text, long lo, long hi, long& out) {
    if (text.empty()) return false;
    // strtol needs a terminated string, and a view may be cut from a longer argument, as "540" is
    // from "540x960".
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // The end pointer must have moved and must stand at the terminator, so "abc" and "12x" are
    // both refused; errno catches numbers too large for a long.
    if (errno != 0 || end == s.c_str() || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseSeed(std::string_view text, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the value, so "-1" would otherwise come out as the
    // largest number.
    if (text.empty() || text.front() == '-') return false;
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || end == s.c_str() || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    // Written as !(v >= 0) so that NaN, which fails every comparison, is refused too; the upper
    // bound shuts out infinity.
    if (errno != 0 || end == s.c_str() || *end != '\0' || !(v >= 0.0f) || v > 1e6f) return false;
    out = v;
    return true;
}

// A comma list of frame lengths: each above 0 and at most a minute (the engine cuts a frame at
// 1/3 s, as it does a stall).
bool ParseFrameDts(std::string_view text, std::vector<float>& out) {
    // A repeated --frame-dt replaces the earlier list instead of adding to it.
    out.clear();
    while (true) {
        size_t comma = text.find(',');
        float dt = 0.0f;
        // Without a comma, substr(0, npos) takes all the text that is left. An empty piece fails
        // in ParseFloat, so "0.1," and "0.1,,0.2" are refused. The size test runs before the push,
        // which caps the list at 10000 lengths.
        if (!ParseFloat(text.substr(0, comma), dt) || !(dt > 0.0f) || dt > 60.0f || out.size() >= 10000) return false;
        out.push_back(dt);
        if (comma == std::string_view::npos) return true;
        // For "0.5,0.25" the first round stores 0.5 and leaves "0.25"; the second finds no comma,
        // stores it and returns.
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

const char* UsageText() {
    return "usage: splashdash [--headless] [--seed N] [--save-dir DIR] [--data-dir DIR] [--autoplay] [--races N]\n"
           "                  [--report] [--dump-level] [--frames N] [--frame-dt S,S,...] [--window WxH]\n"
           "                  [--screenshot T:FILE.png]... [--bench-render N] [--audio-capture FILE.wav]\n"
           "                  [--take-over] [--render-scale F] [--scene-samples N] [--challenge CODE]\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Must be called at most once per flag, since it moves i past the value so that the loop
        // does not read it as a flag.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: "--save-dir --headless" names a
            // folder "--headless".
            v = argv[++i];
            return true;
        };
        std::string_view v;
        long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--dump-level") {
            o.dumpLevel = true;
        } else if (a == "--take-over") {
            o.takeOver = true;
        } else if (a == "--help" || a == "-h") {
            // The walk goes on after --help, so a bad flag later in the line still ends in an
            // error.
            o.help = true;
        } else if (a == "--challenge") {
            if (!value(v)) return std::nullopt;
            // An empty code still sets the optional, so GameSession::Build passes it on to
            // PlayChallenge.
            o.challenge = std::string(v);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseSeed(v, o.seed)) {
                error = "--seed takes a whole number of 0 or more, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            // Tells an explicit "--seed 1" from the default seed, which is also 1.
            o.seedGiven = true;
        } else if (a == "--save-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--save-dir needs a folder";
                return std::nullopt;
            }
            o.saveDir = std::string(v);
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = std::string(v);
        } else if (a == "--races") {
            if (!value(v)) return std::nullopt;
            if (!ParseLong(v, 1, 1000000, n)) {
                error = "--races takes a whole number from 1, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.races = static_cast<int>(n);
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Starts at 0 because -1 is the default that stands for no frame count; 0 itself plays
            // no frames headless.
            if (!ParseLong(v, 0, 1000000000L, n)) {
                error = "--frames takes a whole number of 0 or more, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--frame-dt") {
            if (!value(v)) return std::nullopt;
            if (!ParseFrameDts(v, o.frameDts)) {
                error = "--frame-dt takes frame lengths in seconds, above 0 and up to 60, separated by commas, not \"" +
                        std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--bench-render") {
            if (!value(v)) return std::nullopt;
            if (!ParseLong(v, 1, 1000000, n)) {
                error = "--bench-render takes a whole number of frames from 1, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.benchRenderFrames = static_cast<int>(n);
        } else if (a == "--render-scale") {
            if (!value(v)) return std::nullopt;
            float f = 0;
            // The lower bound also keeps out 0, which in Options means that no scale was asked
            // for.
            if (!ParseFloat(v, f) || f < 0.25f || f > 1.0f) {
                error = "--render-scale takes a fraction of the screen from 0.25 to 1, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.renderScale = f;
        } else if (a == "--scene-samples") {
            if (!value(v)) return std::nullopt;
            if (!ParseLong(v, 1, 16, n)) {
                error = "--scene-samples takes a number of samples per pixel from 1 (no anti-aliasing) to 16, not \"" +
                        std::string(v) + "\"";
                return std::nullopt;
            }
            o.sceneSamples = static_cast<int>(n);
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            // Split at the first "x": "540x960" gives 540 and 960, while "540x960x2" fails because
            // "960x2" is not a whole number.
            size_t x = v.find('x');
            long w = 0, h = 0;
            if (x == std::string_view::npos || !ParseLong(v.substr(0, x), 64, 8192, w) ||
                !ParseLong(v.substr(x + 1), 64, 8192, h)) {
                error = "--window takes WIDTHxHEIGHT in pixels (64 to 8192), not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--audio-capture") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--audio-capture needs a file";
                return std::nullopt;
            }
            o.audioCapture = std::string(v);
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            size_t colon = v.find(':');
            float t = 0;
            // Split at the first colon, so the file name may hold more of them: "2.5:a:b.png"
            // means 2.5 seconds and "a:b.png". The last test refuses an empty file name.
            if (colon == std::string_view::npos || !ParseFloat(v.substr(0, colon), t) || colon + 1 >= v.size()) {
                error = "--screenshot takes SECONDS:FILE.png, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            // Each --screenshot adds to the list, in command line order; for the other flags with
            // a value, the last one given wins.
            o.screenshots.emplace_back(t, std::string(v.substr(colon + 1)));
        } else {
            error = "unknown option \"" + std::string(a) + "\"";
            return std::nullopt;
        }
    }
    // Checked once all flags are read, so --headless may come before or after --frame-dt.
    if (!o.frameDts.empty() && !o.headless) {
        error = "--frame-dt needs --headless (a window's frames are as long as the machine makes them)";
        return std::nullopt;
    }
    return o;
}
