#pragma once
// A linked GL program built from `#version 300 es` sources; on a desktop core context the
// version line is rewritten to 330 core. Link status is always checked: Mesa's shader cache
// can report a failed compile as a success.
#include <string>
#include <string_view>

#include "platform/render/Gl.h"

namespace platform::render {

class Shader {
public:
    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    // Attribute slots are fixed for every program (see VertexLayout in GpuMesh.h).
    // `defines` ("#define SKINNED\n") go right after the version line of both stages.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
               std::string_view defines = {});
    void Use() const { glUseProgram(program_); }
    // Looked up once per name: the driver's lookup parses and hashes the name every call.
    // Names are string literals, so their address identifies them.
    GLint Uniform(const char* name) const;
    GLuint id() const { return program_; }
    bool valid() const { return program_ != 0; }

private:
    struct CachedUniform {
        const char* name;
        GLint location;
    };
    static constexpr int kCacheSize = 48;
    GLuint program_ = 0;
    mutable CachedUniform cache_[kCacheSize] = {};
    mutable int cached_ = 0;
};

// The source as the current context wants it.
std::string AdaptShaderSource(std::string_view source, bool desktop, std::string_view defines = {});

}  // namespace platform::render
