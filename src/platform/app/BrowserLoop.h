#pragma once
// The frame loop in a browser tab, which must never block: the page calls `frame` once per
// animation frame (as fast as it can when `asFastAsPossible`, for screenshots and benches)
// until it returns false, then `finish` once. `pageHidden` runs at once when the tab goes to
// the background or the page is left, while the page may still save. Never returns; the
// caller's locals stay alive for the callbacks. Web build only.
#include <functional>

namespace platform {

void RunBrowserLoop(std::function<bool()> frame, std::function<void()> finish, bool asFastAsPossible,
                    std::function<void()> pageHidden);

}  // namespace platform
