/*
 * Defines the GL function pointers, fills them once a context exists, then asks that context what
 * it is. LoadGl comes first: the answers it stores in the globals here are what GlIsDesktop and
 * GlIsSoftware return and what the native GlInvalidate tests. Until it succeeds, both flags are
 * false and the optional pointer is null.
 */
#include "platform/render/Gl.h"

#include <cstring>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/Log.h"

#ifndef __EMSCRIPTEN__
#define SPLASHDASH_GL_DEFINE(type, name) type name = nullptr;
SPLASHDASH_GL_FUNCTIONS(SPLASHDASH_GL_DEFINE)
#undef SPLASHDASH_GL_DEFINE
#endif

namespace platform::render {
namespace {
bool desktop = false;
bool software = false;

#ifndef __EMSCRIPTEN__
bool NamesSoftwareRasterizer(const char* renderer) {
    if (!renderer) return false;
    // Matched as case-sensitive substrings, because a driver may add details around the name, as
    // in "llvmpipe (LLVM ...)".
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (std::strstr(renderer, name)) return true;
    return false;
}
#endif
#ifndef __EMSCRIPTEN__
// Kept out of the function list because its absence is no error: null makes GlInvalidate do
// nothing.
PFNGLINVALIDATEFRAMEBUFFERPROC invalidateFramebuffer = nullptr;
#endif
}  // namespace

bool LoadGl([[maybe_unused]] void* (*getProcAddress)(const char*)) {
    bool ok = true;
#ifndef __EMSCRIPTEN__
// A null address clears ok but loading goes on, so a single run logs every missing name.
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
        // Reached only when every pointer is set, as glGetString is itself one of those just
        // loaded.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // An ES context reports "OpenGL ES 3.2" or the like, a desktop one starts with the bare
        // number, such as "3.3". A null string counts as not desktop.
        desktop = version && std::strstr(version, "OpenGL ES") == nullptr;
#ifdef __EMSCRIPTEN__
        // A browser names its GPU only through the debug extension (its RENDERER is "WebKit WebGL").
        software = EM_ASM_INT({
            var ext = GLctx.getExtension('WEBGL_debug_renderer_info');
            var name = ext ? GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) : GLctx.getParameter(GLctx.RENDERER);
            return /llvmpipe|softpipe|SwiftShader|Software Rasterizer/.test(String(name)) ? 1 : 0;
        }) != 0;
#else
        software = NamesSoftwareRasterizer(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
#endif
#ifndef __EMSCRIPTEN__
        // Only where the context promises it: a desktop driver may hand out an address for
        // any name it is asked.
        if (!desktop) invalidateFramebuffer = reinterpret_cast<PFNGLINVALIDATEFRAMEBUFFERPROC>(getProcAddress("glInvalidateFramebuffer"));
#endif
    }
    return ok;
}

void GlInvalidate([[maybe_unused]] GLenum target, [[maybe_unused]] GLsizei count, [[maybe_unused]] const GLenum* attachments) {
#ifdef __EMSCRIPTEN__
    glInvalidateFramebuffer(target, count, attachments);
#else
    if (invalidateFramebuffer) invalidateFramebuffer(target, count, attachments);
#endif
}

bool GlIsDesktop() { return desktop; }

bool GlIsSoftware() { return software; }

}  // namespace platform::render
