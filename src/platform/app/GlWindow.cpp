/*
 * Creates an SDL window together with a GL context and loads the GL functions, trying one kind of
 * context after the other. An attempt that fails at any step undoes what it made before the next
 * one starts, so an Open that returns true leaves both handles set and the context current, while
 * a false one leaves both null. The destructor relies on those nulls to know what there is to
 * release.
 */
#include "platform/app/GlWindow.h"

#include <string_view>
#include <utility>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

namespace platform {

bool GlWindow::Open(const std::string& title, int width, int height, bool hidden, uint32_t extraFlags) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | extraFlags;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    struct Attempt { int profile, major, minor; const char* name; };
    Attempt attempts[] = {
        {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
        {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    };
    // SPLASHDASH_GL=core tries the desktop context first (to check that path on one machine).
    if (const char* want = SDL_getenv("SPLASHDASH_GL"); want && std::string_view(want) == "core")
        std::swap(attempts[0], attempts[1]);
    for (auto& a : attempts) {
        // SDL keeps these attributes globally, so the reset stops one attempt's values from
        // leaking into the next. They must be set before the window is created, because its pixel
        // format is chosen from them; that is also why each attempt makes a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The 3D scene has a target of its own with a depth buffer; the window only ever gets
        // the scene's upscale and the UI, so it needs no depth of its own.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_) {
            Log::Warning(std::string("window with ") + a.name + " failed: " + SDL_GetError());
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            SDL_GL_MakeCurrent(window_, context_);
            if (render::LoadGl(SDL_GL_GetProcAddress)) {
                // glGetString can return null, and building a std::string from null is undefined,
                // hence the "?" fallbacks.
                const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
                const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
                Log::Info(std::string("GL: ") + (v ? v : "?") + " on " + (r ? r : "?"));
                return true;
            }
            SDL_GL_DeleteContext(context_);
            context_ = nullptr;
        } else {
            Log::Warning(std::string(a.name) + " context failed: " + SDL_GetError());
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    return false;
}

GlWindow::~GlWindow() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

}  // namespace platform
