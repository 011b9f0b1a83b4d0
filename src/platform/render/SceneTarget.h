#pragma once
// The offscreen target the 3D scene is drawn into: a colour buffer and a depth buffer, and a
// copy of that depth for the sea to read while it still tests against the original. With more
// than one sample the scene is drawn multisampled (its edges anti-aliased) and Resolve averages
// the samples into the single-sample colour buffer the upscale reads; phone GPUs do that on
// chip, and the samples themselves are dropped without ever reaching memory. The renderer keeps
// one at the render scale's size; its warm-up keeps a tiny one of the same formats and sample
// count, so the programs it prepares meet the very framebuffer state of a real frame.
// The scene is drawn into the bottom-left corner of the buffers, which may be larger than it:
// a new render scale that fits them costs nothing, where new buffers would cost the frame the
// driver's allocations and, in a browser, the waits of asking whether they are complete (60 ms
// in SwiftShader). Refit gives the buffers the size wanted at a moment that hides it. Where they
// have room the scene is drawn a pixel wider and higher than its picture, so the upscale's
// filter, which reads a texel past the picture's edge, finds the picture's own edge there
// rather than what an older frame left.
#include <algorithm>

#include "platform/render/Gl.h"

namespace platform::render {

class SceneTarget {
public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // The scene is drawn this size from now on (at least 1x1; a count of 0 or 1 draws
    // single-sampled): new buffers only when it outgrows them or the sample count differs.
    void Ensure(int width, int height, int samples = 1);
    // Buffers of exactly this size (at least the drawn size), made now if they differ.
    void Refit(int bufferWidth, int bufferHeight);
    // Binds the scene framebuffer for drawing over the drawn area.
    void Bind() const;
    // The depth drawn so far into the copy; leaves the scene framebuffer bound.
    void CopyDepth() const;
    // The drawn samples averaged into the single-sample colour (nothing to do with one sample).
    void Resolve() const;

    GLuint framebuffer() const { return fbo_; }
    // Holds the finished single-sample colour, once resolved.
    GLuint colorFramebuffer() const { return samples_ > 1 ? resolveFbo_ : fbo_; }
    GLuint depthCopy() const { return depthCopy_; }
    // The drawn size; the buffers' size, which a shader reading them divides by.
    int width() const { return width_; }
    int height() const { return height_; }
    // The picture and the edge beyond it that is drawn too: the area the passes draw.
    int drawnWidth() const { return std::min(width_ + 1, bufferWidth_); }
    int drawnHeight() const { return std::min(height_ + 1, bufferHeight_); }
    int bufferWidth() const { return bufferWidth_; }
    int bufferHeight() const { return bufferHeight_; }
    int samples() const { return samples_; }

private:
    void Release();
    void Allocate(int width, int height, int samples);

    GLuint fbo_ = 0, colorBuffer_ = 0, depthTexture_ = 0, depthCopyFbo_ = 0, depthCopy_ = 0;
    GLuint resolveFbo_ = 0, sampleColor_ = 0, sampleDepth_ = 0;  // multisampled only
    int width_ = 0, height_ = 0, samples_ = 1;
    int bufferWidth_ = 0, bufferHeight_ = 0;
};

}  // namespace platform::render
