/*
 * Takes screenshots at given game times and parses the argument that asks for them. The
 * constructor sorts the shots, and next_ walks that list once: Drawn advances it, while Shown and
 * Finish compare it with the list's size to tell whether any are left.
 */
#include "platform/app/ScreenshotHook.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/app/App.h"
#include "platform/app/AppFrame.h"
#include "platform/app/Screenshot.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

ScreenshotHook::ScreenshotHook(std::vector<std::pair<float, std::string>> shots, bool quitWhenDone)
    : shots_(std::move(shots)), quitWhenDone_(quitWhenDone) {
    std::sort(shots_.begin(), shots_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void ScreenshotHook::Drawn(AppFrame& frame) {
    // The small tolerance lets a time summed to 0.9999995 meet a shot at 1.0. Shots that fall due
    // together all get this same frame.
    while (next_ < shots_.size() && frame.scene().time().unscaledTime + 1e-6 >= shots_[next_].first) {
        WriteScreenshot(shots_[next_].second, frame.width(), frame.height());
        ++next_;
    }
}

// With quitWhenDone_ and an empty list, this is false from the first frame.
bool ScreenshotHook::Shown(AppFrame&, const ShownFrame&) { return !(quitWhenDone_ && next_ >= shots_.size()); }

bool ScreenshotHook::Finish() {
    if (next_ >= shots_.size()) return true;
    Log::Error("the app stopped before every screenshot was taken");
    return false;
}

bool ParseScreenshotArgument(std::string_view argument, std::pair<float, std::string>& out) {
    // Splits at the first colon, so "2.5:C:/a.png" gives 2.5 and "C:/a.png".
    size_t colon = argument.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= argument.size()) {
        Log::Error("--screenshot wants TIME:FILE.png, got \"" + std::string(argument) + "\"");
        return false;
    }
    std::string number(argument.substr(0, colon));
    char* end = nullptr;
    float t = std::strtof(number.c_str(), &end);
    // The negated comparison also turns away NaN, and "2s" fails because parsing stops at the "s".
    if (!end || *end != '\0' || !(t >= 0.0f) || t > 86400.0f) {
        Log::Error("--screenshot time must be a number of seconds, got \"" + number + "\"");
        return false;
    }
    out = {t, std::string(argument.substr(colon + 1))};
    return true;
}

}  // namespace platform
