/*
 * Asks in an SDL message box whether to take the game over and, on the web, lets the page's
 * JavaScript report and show the same matter. AskToTakeOver turns every outcome but the take-over
 * button into false. The web functions go through EM_JS bodies that use Module, so the page must
 * define the notice function before either notice is shown.
 */
#include "platform/app/SaveOwnership.h"

#include <SDL.h>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {

bool AskToTakeOver(const std::string& title, const std::string& message, const std::string& takeOver,
                   const std::string& quit) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, quit.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, takeOver.c_str()},
    };
    SDL_MessageBoxData box {};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    // Asked before the window opens: the box needs the video subsystem of its own.
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    int picked = 0;
    const bool shown = SDL_ShowMessageBox(&box, &picked) == 0;
    if (!shown) Log::Warning(std::string("save: cannot ask whether to take the game over: ") + SDL_GetError());
    // Undoes only an init made here, so video that was already running stays up.
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Quit gives 0 and a box closed without a button gives -1, so neither takes over.
    return shown && picked == 1;
}

#ifdef __EMSCRIPTEN__
EM_JS(int, PageSaveHeldElsewhere, (), { return Module.splashdashSaveElsewhere ? 1 : 0; });
// A null button arrives as 0 and is passed on as null.
EM_JS(void, PageShowSaveNotice, (const char* message, const char* button), {
    Module.splashdashShowSaveNotice(UTF8ToString(message), button ? UTF8ToString(button) : null);
});

bool SaveHeldByAnotherTab() { return PageSaveHeldElsewhere() != 0; }

void ShowSaveHeldElsewhere(const std::string& message, const std::string& takeOver) {
    PageShowSaveNotice(message.c_str(), takeOver.c_str());
}

void ShowSaveHandedOver(const std::string& message) { PageShowSaveNotice(message.c_str(), nullptr); }
#endif

}  // namespace platform
