#pragma once
// The offscreen target the 3D scene is drawn into: a colour buffer and a depth texture, and a
// copy of that depth for the sea to read while it still tests against the original. The
// renderer keeps one at the render scale's size; its warm-up keeps a tiny one of the same
// formats, so the programs it prepares meet the very framebuffer state of a real frame.
#include "platform/render/Gl.h"

namespace platform::render {

class SceneTarget {
public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // (Re)allocates the buffers when the size differs (at least 1x1).
    void Ensure(int width, int height);
    // Binds the scene framebuffer for drawing over the whole target.
    void Bind() const;
    // The depth drawn so far into the copy; leaves the scene framebuffer bound.
    void CopyDepth() const;

    GLuint framebuffer() const { return fbo_; }
    GLuint depthCopy() const { return depthCopy_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint fbo_ = 0, colorBuffer_ = 0, depthTexture_ = 0, depthCopyFbo_ = 0, depthCopy_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace platform::render
