// The desktop's edge: a window on Linux (and any system with SDL2 and GL but no edge of its own),
// frames paced by sleeping, ending when the game quits or leaves or the window closes.
#include <functional>
#include <memory>
#include <utility>

#include "platform/app/App.h"
#include "platform/app/AppFrame.h"
#include "platform/app/SdlHaptics.h"
#include "platform/core/Time.h"
#include "platform/services/Localization.h"

namespace platform {

void PrepareDevice() { Localization::SetLanguageFrom(PreferredLanguages()); }

int RunApp(Scene& scene, const AppOptions& options, const AppHooks& hooks) {
    AppEdge edge;
    edge.haptics = std::make_unique<SdlHaptics>();
    AppFrame frame(scene, options, hooks);
    if (!frame.Open(std::move(edge))) return 1;
    // Backing out past the last screen ends the game, as quitting does.
    while (!Application::leaveRequested && frame.Step()) frame.WaitForNextFrame();
    return frame.Close();
}

void SaveWritten() {}  // the file is on disk

// Nothing here asks for the state line.
void SetStateReporter(std::function<void()>) {}

}  // namespace platform
