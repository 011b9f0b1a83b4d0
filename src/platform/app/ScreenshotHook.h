#pragma once
// Writes the frame shown at each asked game time to its PNG file (--screenshot T:FILE.png).
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/FrameHook.h"

namespace platform {

class ScreenshotHook : public FrameHook {
public:
    // (game time in seconds, PNG path); with `quitWhenDone` the app stops after the last.
    ScreenshotHook(std::vector<std::pair<float, std::string>> shots, bool quitWhenDone);

    bool WantsFixedStep() const override { return true; }
    void Drawn(AppFrame& frame) override;
    bool Shown(AppFrame& frame, const ShownFrame& shown) override;
    bool Finish() override;  // false (logged) while a screenshot is still to be taken

private:
    std::vector<std::pair<float, std::string>> shots_;  // by time
    size_t next_ = 0;
    bool quitWhenDone_;
};

}  // namespace platform
