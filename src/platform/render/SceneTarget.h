#pragma once
// The offscreen target the 3D scene is drawn into: a colour buffer and a depth buffer, and a
// copy of that depth for the sea to read while it still tests against the original. With more
// than one sample the scene is drawn multisampled (its edges anti-aliased) and Resolve averages
// the samples into the single-sample colour buffer the upscale reads; phone GPUs do that on
// chip, and the samples themselves are dropped without ever reaching memory. The renderer keeps
// one at the render scale's size; its warm-up keeps a tiny one of the same formats and sample
// count, so the programs it prepares meet the very framebuffer state of a real frame.
#include "platform/render/Gl.h"

namespace platform::render {

class SceneTarget {
public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // (Re)allocates the buffers when the size or the sample count differs (at least 1x1; a
    // count of 0 or 1 draws single-sampled).
    void Ensure(int width, int height, int samples = 1);
    // Binds the scene framebuffer for drawing over the whole target.
    void Bind() const;
    // The depth drawn so far into the copy; leaves the scene framebuffer bound.
    void CopyDepth() const;
    // The drawn samples averaged into the single-sample colour (nothing to do with one sample).
    void Resolve() const;

    GLuint framebuffer() const { return fbo_; }
    // Holds the finished single-sample colour, once resolved.
    GLuint colorFramebuffer() const { return samples_ > 1 ? resolveFbo_ : fbo_; }
    GLuint depthCopy() const { return depthCopy_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();

    GLuint fbo_ = 0, colorBuffer_ = 0, depthTexture_ = 0, depthCopyFbo_ = 0, depthCopy_ = 0;
    GLuint resolveFbo_ = 0, sampleColor_ = 0, sampleDepth_ = 0;  // multisampled only
    int width_ = 0, height_ = 0, samples_ = 1;
};

}  // namespace platform::render
