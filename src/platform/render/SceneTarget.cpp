/*
 * Owns the GL framebuffers, renderbuffers and textures behind the offscreen scene image and moves
 * pixels between them. Ensure and Refit decide whether the current storage will do, and both hand
 * the work to Allocate, which leaves framebuffer 0 bound. Drawing therefore starts with Bind after
 * either of them; CopyDepth may follow part-way through the passes, and Resolve comes last because
 * it gives up the samples. A GL context must be current for each call, the destructor included.
 */
#include "platform/render/SceneTarget.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::render {

SceneTarget::~SceneTarget() { Release(); }

// Zeroing the names matters as much as deleting them: Allocate takes a zero fbo_ as the sign to
// generate everything again. The drawn size and sample count stay as they were.
void SceneTarget::Release() {
    for (GLuint* fbo : {&fbo_, &depthCopyFbo_, &resolveFbo_})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    for (GLuint* buffer : {&colorBuffer_, &sampleColor_, &sampleDepth_})
        if (*buffer) glDeleteRenderbuffers(1, buffer);
    for (GLuint* tex : {&depthTexture_, &depthCopy_})
        if (*tex) glDeleteTextures(1, tex);
    fbo_ = depthCopyFbo_ = resolveFbo_ = colorBuffer_ = sampleColor_ = sampleDepth_ = depthTexture_ = depthCopy_ = 0;
    bufferWidth_ = bufferHeight_ = 0;
}

void SceneTarget::Ensure(int width, int height, int samples) {
    width = std::max(1, width);
    height = std::max(1, height);
    // A request for 0 samples becomes 1 here, so it matches a stored 1 and causes no rebuild.
    samples = std::max(1, samples);
    if (!fbo_ || samples_ != samples || width > bufferWidth_ || height > bufferHeight_) Allocate(width, height, samples);
    // Set even when the buffers are kept. With 800x600 buffers, a request for 400x300 only changes
    // these two, and the drawn area becomes 401x301; a request for 800x600 fills the buffers,
    // leaving no extra pixel.
    width_ = width;
    height_ = height;
}

// Unlike Ensure this can also shrink the buffers. With a drawn size of 640x360, asking for 320x400
// gives 640x400. Before the first Ensure there is no framebuffer and nothing happens.
void SceneTarget::Refit(int bufferWidth, int bufferHeight) {
    bufferWidth = std::max(bufferWidth, width_);
    bufferHeight = std::max(bufferHeight, height_);
    if (fbo_ && (bufferWidth != bufferWidth_ || bufferHeight != bufferHeight_)) Allocate(bufferWidth, bufferHeight, samples_);
}

void SceneTarget::Allocate(int width, int height, int samples) {
    // A new sample count changes which buffers exist: start over.
    if (fbo_ && samples_ != samples) Release();
    const bool multisampled = samples > 1;
    // Completeness follows from the formats, which only new buffers set: asked once, since in a
    // browser each question waits for the GPU to catch up.
    const bool fresh = !fbo_;
    if (fresh) {
        glGenFramebuffers(1, &fbo_);
        glGenFramebuffers(1, &depthCopyFbo_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenTextures(1, &depthCopy_);
        if (multisampled) {
            glGenFramebuffers(1, &resolveFbo_);
            glGenRenderbuffers(1, &sampleColor_);
            glGenRenderbuffers(1, &sampleDepth_);
        } else {
            glGenTextures(1, &depthTexture_);
        }
    }
    bufferWidth_ = width;
    bufferHeight_ = height;
    samples_ = samples;
    // Existing names get new storage, so a resize loses the old contents. This buffer is the
    // scene's own colour attachment with one sample, and the destination of Resolve with more.
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    for (GLuint tex : {depthTexture_, depthCopy_}) {
        // With multisampling depthTexture_ was never generated, and binding 0 would select GL's
        // default texture instead.
        if (!tex) continue;
        glBindTexture(GL_TEXTURE_2D, tex);
        // Both depth textures and the multisampled depth share one format, which a depth blit
        // requires.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // There is a single mip level, so the default mipmapping filter would leave the texture
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (multisampled) {
        glBindRenderbuffer(GL_RENDERBUFFER, sampleColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, sampleDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sampleColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sampleDepth_);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    }
    // A failure is only logged; the names and sizes stay in place and later calls go on using
    // them.
    if (fresh && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("scene framebuffer incomplete");
    if (multisampled) {
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
        if (fresh && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("scene resolve framebuffer incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, depthCopyFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthCopy_, 0);
    if (fresh && glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("depth copy framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, drawnWidth(), drawnHeight());
}

void SceneTarget::CopyDepth() const {
    // From a multisampled depth this takes one sample of each pixel: the sea's foam wants no more.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopyFbo_);
    // Depth can only be blitted with GL_NEAREST, and a multisampled source needs equal rectangles
    // on both sides.
    glBlitFramebuffer(0, 0, drawnWidth(), drawnHeight(), 0, 0, drawnWidth(), drawnHeight(), GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void SceneTarget::Resolve() const {
    // With one sample the colour is already in place, and the framebuffer binding stays untouched,
    // whereas the path below ends with framebuffer 0 bound.
    if (samples_ <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, drawnWidth(), drawnHeight(), 0, 0, drawnWidth(), drawnHeight(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The next frame draws every pixel anew (depth cleared, the sky fills the rest).
    const GLenum spent[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    // fbo_ is still bound for reading, hence that target. Afterwards its colour and depth are
    // undefined, so CopyDepth or a second Resolve must wait until the scene is drawn again.
    GlInvalidate(GL_READ_FRAMEBUFFER, 2, spent);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform::render
