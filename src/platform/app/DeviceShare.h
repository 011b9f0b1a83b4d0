#pragma once
// The device's share for the game's links: the system's share sheet on Android (through the
// activity), the page's share sheet or clipboard in a browser, the clipboard on the desktop
// (with the link printed, so it can be copied from the terminal too).
#include "platform/services/Share.h"

namespace platform {

class DeviceShare : public ShareBackend {
public:
    ShareResult Send(const std::string& text, const std::string& link) override;
};

}  // namespace platform
