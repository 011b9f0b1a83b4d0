/*
 * Owns an offscreen framebuffer with a colour renderbuffer and a depth texture, plus a second
 * framebuffer that holds a copy of that depth. Ensure creates or resizes them and has to run
 * before Bind or CopyDepth, and all of it needs the GL context current.
 */
#include "platform/render/SceneTarget.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform::render {

// The names are still zero if Ensure never ran, and then no GL call is made.
SceneTarget::~SceneTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depthCopyFbo_) glDeleteFramebuffers(1, &depthCopyFbo_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthTexture_) glDeleteTextures(1, &depthTexture_);
    if (depthCopy_) glDeleteTextures(1, &depthCopy_);
}

void SceneTarget::Ensure(int width, int height) {
    // A zero-sized attachment would leave the framebuffer incomplete, so an empty window gets a
    // 1x1 target.
    width = std::max(1, width);
    height = std::max(1, height);
    if (fbo_ && width_ == width && height_ == height) return;
    // Names are generated once; a resize only gives them new storage.
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenFramebuffers(1, &depthCopyFbo_);
        glGenRenderbuffers(1, &colorBuffer_);
        glGenTextures(1, &depthTexture_);
        glGenTextures(1, &depthCopy_);
    }
    width_ = width;
    height_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // Both depth textures share one format and size, since a depth blit requires matching formats.
    for (GLuint tex : {depthTexture_, depthCopy_}) {
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("scene framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, depthCopyFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthCopy_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("depth copy framebuffer incomplete");
    // Leaves the screen's framebuffer bound, so callers need Bind before drawing into the target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void SceneTarget::CopyDepth() const {
    // Shaders can sample the copy while the original stays attached for depth testing; sampling an
    // attached texture would be a feedback loop.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopyFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER resets both the read and draw bindings, so drawing goes on in the scene
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

}  // namespace platform::render
