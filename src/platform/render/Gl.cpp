/*
 * Outside the browser, defines the GL function pointers as null and fills them by name, so no GL
 * call may run until LoadGl has returned true with a context current.
 */
#include "platform/render/Gl.h"

#include <cstring>
#include <string>

#include "platform/core/Log.h"

#ifndef __EMSCRIPTEN__
#define SPLASHDASH_GL_DEFINE(type, name) type name = nullptr;
SPLASHDASH_GL_FUNCTIONS(SPLASHDASH_GL_DEFINE)
#undef SPLASHDASH_GL_DEFINE
#endif

namespace platform::render {
namespace {
bool desktop = false;
}

bool LoadGl([[maybe_unused]] void* (*getProcAddress)(const char*)) {
    bool ok = true;
#ifndef __EMSCRIPTEN__
// A missing name clears ok but loading carries on, so one run logs them all.
#define SPLASHDASH_GL_LOAD(type, name)                                      \
    name = reinterpret_cast<type>(getProcAddress(#name));                   \
    if (!name) {                                                            \
        Log::Error(std::string("GL entry point missing: ") + #name);        \
        ok = false;                                                         \
    }
    SPLASHDASH_GL_FUNCTIONS(SPLASHDASH_GL_LOAD)
#undef SPLASHDASH_GL_LOAD
#endif
    if (ok) {
        // glGetString is itself one of the loaded pointers, hence the check of ok.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        desktop = version && std::strstr(version, "OpenGL ES") == nullptr;
    }
    return ok;
}

bool GlIsDesktop() { return desktop; }

}  // namespace platform::render
