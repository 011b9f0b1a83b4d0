/*
 * Gives rendering code the GL calls under their usual names on both kinds of build. Natively each
 * name is a global function pointer, declared here from the SPLASHDASH_GL_FUNCTIONS list, defined
 * in Gl.cpp from the same list and filled there by LoadGl; in the browser the names are real
 * functions and the list goes unexpanded. LoadGl has to succeed, with a context current, before
 * native code makes a GL call, because the pointers start out null. It also settles what
 * GlIsDesktop and GlIsSoftware answer and whether the native GlInvalidate has anything to call, so
 * those three mean something only afterwards.
 */
#pragma once
// OpenGL ES 3.0 entry points, loaded at run time through SDL so one binary runs on an ES 3
// context or a desktop 3.3 core context. Only render/ and app/ include this. In the browser
// the WebGL 2 functions are linked directly: the GL library there defines these very names.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
#endif

// One row per entry point: its pointer type, then its name. Whoever expands the list passes a
// macro as X, so a new GL function needs just a row here to be declared, defined and loaded. The
// name is also the string LoadGl looks up, so it must be spelt exactly as GL spells it. A row
// makes the function mandatory, because one null address makes LoadGl return false;
// glInvalidateFramebuffer, which a desktop context may lack, therefore has no row and gets a
// pointer of its own in Gl.cpp. Each row but the last must end in a backslash with nothing after
// it.
#define SPLASHDASH_GL_FUNCTIONS(X)                                        \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                            \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                              \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                  \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                  \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                        \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                      \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                        \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                    \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                    \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                        \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                  \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                            \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)          \
    X(PFNGLCLEARPROC, glClear)                                            \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                  \
    X(PFNGLCLEARDEPTHFPROC, glClearDepthf)                                \
    X(PFNGLCOLORMASKPROC, glColorMask)                                    \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                            \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                            \
    X(PFNGLCREATESHADERPROC, glCreateShader)                              \
    X(PFNGLCULLFACEPROC, glCullFace)                                      \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                            \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                  \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                            \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                              \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                          \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                  \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                    \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                    \
    X(PFNGLDISABLEPROC, glDisable)                                        \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)      \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                  \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                              \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)            \
    X(PFNGLENABLEPROC, glEnable)                                          \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)        \
    X(PFNGLFINISHPROC, glFinish)                                          \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)        \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                    \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)              \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                  \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                          \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                        \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                      \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                        \
    X(PFNGLGETERRORPROC, glGetError)                                      \
    X(PFNGLGETFLOATVPROC, glGetFloatv)                                    \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                    \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                              \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                      \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                \
    X(PFNGLGETSTRINGPROC, glGetString)                                    \
    X(PFNGLGETSTRINGIPROC, glGetStringi)                                  \
    X(PFNGLGETUNIFORMBLOCKINDEXPROC, glGetUniformBlockIndex)              \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                  \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                            \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                  \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                  \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLSCISSORPROC, glScissor)                                        \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                              \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                  \
    X(PFNGLTEXPARAMETERFPROC, glTexParameterf)                            \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                            \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                            \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                    \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                    \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                    \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                    \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                    \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                  \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                      \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                  \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                          \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                \
    X(PFNGLVIEWPORTPROC, glViewport)

#ifndef __EMSCRIPTEN__
// The row for glClear turns into: extern PFNGLCLEARPROC glClear; The extern keeps this a
// declaration, so the files that include the header share the one pointer defined in Gl.cpp.
// Without it each of them would define its own and the link would fail. The macro brings its own
// semicolon, which is why the rows have none between them.
#define SPLASHDASH_GL_DECLARE(type, name) extern type name;
// Expanded at global scope to match the definitions in Gl.cpp; inside platform::render these would
// name different variables. Code in the namespace still finds them by ordinary name lookup.
SPLASHDASH_GL_FUNCTIONS(SPLASHDASH_GL_DECLARE)
#undef SPLASHDASH_GL_DECLARE
#endif

namespace platform::render {

// Fills every entry point through `getProcAddress`; false (with the missing name logged) when
// the context lacks one.
bool LoadGl(void* (*getProcAddress)(const char*));
// True when the context is desktop GL (core profile), where ES shaders need their version
// line rewritten.
bool GlIsDesktop();
// True when the frames are drawn by a software rasterizer (Mesa's llvmpipe or softpipe,
// SwiftShader) rather than a GPU.
bool GlIsSoftware();
// Tells the GPU the framebuffer's attachments need not be kept (a tiling GPU then never writes
// them out to memory). Core in ES 3 and WebGL 2; a desktop 3.3 context may lack it: a no-op there.
void GlInvalidate(GLenum target, GLsizei count, const GLenum* attachments);

}  // namespace platform::render
