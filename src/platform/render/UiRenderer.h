#pragma once
// Draws the UI widget model: every live Canvas by sorting order, its tree parents before
// children, Images (flat colours, sprites, rounded panels with soft shadows under buttons,
// horizontal, vertical and radial fills) and Labels (styled runs, word wrap, alignment,
// outlines, a soft drop shadow under light text, the caret of the focused input field), each
// label laid out by platform/ui/TextLayout, shrunk to fit its box.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/GpuMesh.h"
#include "platform/core/Rect.h"
#include "platform/ui/TextLayout.h"

namespace platform {
class Scene;
class Canvas;
class GameObject;
class Image;
class Label;
}  // namespace platform

namespace platform::render {

class Font;
class Shader;
class TextureCache;
struct RenderStats;

class UiRenderer {
public:
    UiRenderer();
    void Draw(Scene& scene, int width, int height, const Shader& shader, Font& font, TextureCache& textures, RenderStats& stats);
    void DrawFullScreenQuad(int width, int height);
    void DrawDebugText(std::string_view text, int width, int height, const Shader& shader, Font& font);
    // For the warm-up behind the loading overlay: the sprite of every image on the canvases,
    // shown or not, uploaded and drawn once, faintly, over the top-left pixel of the bound
    // framebuffer, so the controls that only show later (the race's at GO) meet their textures
    // and the driver's code for them before their first frame.
    void WarmHiddenImages(Scene& scene, int width, int height, const Shader& shader, TextureCache& textures);

private:
    void UploadQuad(int width, int height);
    struct Run {
        GLuint texture;
        size_t first, count;
    };
    void DrawNode(GameObject& object, Font& font, TextureCache& textures);
    void QueueHiddenImages(GameObject& object, TextureCache& textures);
    void DrawImage(const Image& image, TextureCache& textures);
    void DrawLabel(const Label& label, Font& font);
    void Quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
              uint8_t mode = 0, uint8_t p1 = 0, uint8_t p2 = 0, float rw = 0, float rh = 0, float radius = 0);
    void Triangle(GLuint texture, const float* xy, const float* uv, Color c);
    void RoundedRect(float x0, float y0, float x1, float y1, float radius, Color c, float blur);
    void Flush(const Shader& shader, RenderStats* stats);

    int width_ = 0, height_ = 0;
    GLuint white_ = 0, fontTexture_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_;
    std::vector<Canvas*> canvases_;
    TextLayout layout_;
    GpuMesh mesh_;
    // The full-screen quad has a buffer of its own, uploaded when the screen's size changes:
    // rewriting the UI's buffer while a draw from it is pending makes software GL finish first.
    GpuMesh quad_;
    int quadWidth_ = 0, quadHeight_ = 0;
    float clock_ = 0.0f;
};

}  // namespace platform::render
