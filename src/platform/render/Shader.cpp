/*
 * Turns a pair of GLSL sources into a linked GL program and looks up its uniform locations. Build
 * adapts, compiles and links both stages and replaces the held program only after the link has
 * succeeded, so a failed rebuild leaves the earlier program and its cached locations usable. A GL
 * context must be current for Build, for Uniform and for destroying a built Shader.
 */
#include "platform/render/Shader.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/GpuMesh.h"

namespace platform::render {
namespace {

GLuint Compile(std::string_view name, GLenum kind, const std::string& source) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        Log::Error(std::string("shader ") + std::string(name) + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " failed to compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::string AdaptShaderSource(std::string_view source, bool desktop, std::string_view defines) {
    std::string out(source);
    const std::string_view es = "#version 300 es";
    size_t at = out.find(es);
    if (!defines.empty()) {
        // GLSL wants #version ahead of other code, so the defines go in behind that line; a source
        // without one gets them at its front.
        size_t lineEnd = at == std::string::npos ? std::string::npos : out.find('\n', at);
        if (lineEnd == std::string::npos) out.insert(0, std::string(defines));
        else out.insert(lineEnd + 1, std::string(defines));
    }
    if (desktop && at != std::string::npos) out.replace(at, es.size(), "#version 330 core");
    return out;
}

Shader::~Shader() {
    if (program_) glDeleteProgram(program_);
}

bool Shader::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                   std::string_view defines) {
    bool desktop = GlIsDesktop();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, AdaptShaderSource(vertexSource, desktop, defines));
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, AdaptShaderSource(fragmentSource, desktop, defines));
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute locations take effect at link time, so the layout is bound before glLinkProgram.
    BindVertexLayout(p);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
        Log::Error(std::string("shader ") + std::string(name) + " failed to link: " + log);
        glDeleteProgram(p);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = p;
    // Locations belong to one linked program; keeping the old ones could set the wrong uniforms.
    cached_ = 0;
    return true;
}

GLint Shader::Uniform(const char* name) const {
    for (int i = 0; i < cached_; ++i)
        if (cache_[i].name == name) return cache_[i].location;
    GLint location = glGetUniformLocation(program_, name);
    // A full cache still answers, through the driver each time; -1 for an unknown name is cached
    // like any other location.
    if (cached_ < kCacheSize) cache_[cached_++] = {name, location};
    return location;
}

}  // namespace platform::render
