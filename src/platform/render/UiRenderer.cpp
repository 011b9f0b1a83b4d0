/*
 * Walks the canvases and turns images and labels into one list of vertices and indices, split into
 * runs that share a texture, which Flush then uploads, draws and clears. Nothing is depth tested,
 * so the order in which quads are queued is the order in which they cover each other. The screen
 * size and the white and font textures are members that the queueing code reads, so an entry point
 * has to set what it needs before the first quad. UI rectangles count y upwards and the shader
 * downwards, and the drawing methods flip between them. Flush leaves blending on and depth writes
 * off, which its callers undo afterwards.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/Font.h"
#include "platform/render/RenderStats.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontFaces.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform::render {
namespace {

// The radial fill measures its angles in radians, counter-clockwise with y up.
constexpr float kPi = 3.14159265358979f;
constexpr Color kSelection = Color(0.25f, 0.55f, 1.0f, 0.55f);  // behind a selected text

// Clamping comes before the conversion, so a colour of 1.7 becomes 255 instead of wrapping round.
// 0.5 rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Case-sensitive search anywhere in the sprite's name; an image without a sprite never matches.
// DrawImage uses the answer to draw a shape in the shader instead of sampling the sprite.
bool NameHas(const Image& image, std::string_view word) {
    return image.sprite && image.sprite->name.find(word) != std::string::npos;
}

}  // namespace

UiRenderer::UiRenderer() {
    // Room for 4096 quads at four vertices and six indices. Flush clears the vectors without
    // giving up their capacity, so later frames seldom need to allocate.
    vertices_.reserve(16384);
    indices_.reserve(24576);
    runs_.reserve(256);
}

// The rectangle is in pixels with y down, and (u0, v0) belongs to its (x0, y0) corner. mode, p1
// and p2 end up in the shader's aPaint as bytes, and the last three arguments matter for rounded
// rectangles.
void UiRenderer::Quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                      uint8_t mode, uint8_t p1, uint8_t p2, float rw, float rh, float radius) {
    if (!texture) return;
    // Wholly off the screen (a panel slid away): nothing of it would be drawn.
    if (std::max(x0, x1) <= 0.0f || std::min(x0, x1) >= static_cast<float>(width_) || std::max(y0, y1) <= 0.0f ||
        std::min(y0, y1) >= static_cast<float>(height_))
        return;
    // Only the latest run can grow. Joining an earlier run with the same texture would change what
    // covers what, so textures A, A, B, A give three runs.
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, indices_.size(), 0});
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        Vertex v{};
        v.px = xs[i];
        v.py = ys[i];
        v.u = us[i];
        v.v = vs[i];
        v.r = Byte(c.r); v.g = Byte(c.g); v.b = Byte(c.b); v.a = Byte(c.a);
        v.tint = mode;
        v.tint2 = p1;
        v.texture = p2;
        v.nx = rw; v.ny = rh; v.nz = radius;
        vertices_.push_back(v);
    }
    // Indices count from the start of the shared vertex list: with base 4 the two triangles are 4,
    // 5, 6 and 4, 6, 7.
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
    runs_.back().count += 6;
}

// Used for radial fills. The zeroed Vertex leaves the mode at 0, so the shader takes its plain
// textured path, and the run bookkeeping must match that of Quad.
void UiRenderer::Triangle(GLuint texture, const float* xy, const float* uv, Color c) {
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, indices_.size(), 0});
    uint32_t base = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < 3; ++i) {
        Vertex v{};
        v.px = xy[i * 2];
        v.py = xy[i * 2 + 1];
        v.u = uv[i * 2];
        v.v = uv[i * 2 + 1];
        v.r = Byte(c.r); v.g = Byte(c.g); v.b = Byte(c.b); v.a = Byte(c.a);
        vertices_.push_back(v);
        indices_.push_back(base + static_cast<uint32_t>(i));
    }
    runs_.back().count += 3;
}

void UiRenderer::RoundedRect(float x0, float y0, float x1, float y1, float radius, Color c, float blur) {
    // uv carries the position from the centre in pixels; the shader cuts the corners.
    float pad = blur + 1.0f;
    // The quad is drawn larger than the shape by pad, giving the soft edge room to fade. The uv
    // range grows by the same pad, so one uv unit stays one pixel, as the distance formula needs.
    float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    // A radius above half the shorter side would break the corner formula: 28 on a 100 by 40 box
    // becomes 20, a pill shape.
    radius = std::min({radius, hw, hh});
    // The blur is cut to a whole byte, so 0.75 is stored as 0 and the shader's own minimum of 0.75
    // takes over.
    Quad(white_, x0 - pad, y0 - pad, x1 + pad, y1 + pad, -hw - pad, -hh - pad, hw + pad, hh + pad, c, 2, 0,
         static_cast<uint8_t>(std::clamp(blur, 0.0f, 255.0f)), hw, hh, radius);
}

// Picks one of three ways to draw: rounded shapes by the shader's distance formula, whole or
// straight-cut pictures as one quad, and radial fills as a fan of triangles. Button shadows are
// queued before the picture so that they lie beneath it.
void UiRenderer::DrawImage(const Image& image, TextureCache& textures) {
    Rect r = image.DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    Color c = image.color;
    // Pressed and disabled controls answer visibly.
    if (auto* sel = image.GetComponent<Selectable>()) {
        // Disabled wins over pressed, so a control that is both gets the dim, more transparent
        // look.
        if (!sel->interactable) c = Color(c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.6f);
        else if (sel->pressed()) c = Color(c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, c.a);
    }
    if (c.a <= 0.003f) return;
    // Screen pixels with y down for the shader.
    float x0 = r.x, x1 = r.x + r.width;
    // On a screen 1080 high, a rectangle at y 100 with height 50 runs from 930 to 980.
    float y0 = static_cast<float>(height_) - (r.y + r.height), y1 = static_cast<float>(height_) - r.y;
    float ppu = 1.0f;
    if (auto* rt = image.rectTransform()) ppu = rt->ComputeLayout().pixelsPerUnit.y;

    bool rounded = NameHas(image, "roundedRect");
    // A filled circle is left to the fan below, because the rounded shape cannot show a partial
    // fill.
    bool circle = NameHas(image, "circle") && image.type != ImageType::Filled;
    bool button = image.GetComponent<Button>() != nullptr;
    if ((rounded || circle) && image.type == ImageType::Simple) {
        // The corner radius of 28 is in layout units and scales with ppu. A circle takes half the
        // shorter side, so in an oblong rectangle it becomes a pill.
        float radius = circle ? std::min(r.width, r.height) * 0.5f : std::min(28.0f * ppu, std::min(r.width, r.height) * 0.5f);
        if (button && c.a > 0.5f) RoundedRect(x0, y0 + 6 * ppu, x1, y1 + 6 * ppu, radius, Color(0, 0, 0, 0.22f * c.a), 12 * ppu);
        RoundedRect(x0, y0, x1, y1, radius, c, 0.75f);
        return;
    }
    GLuint tex = white_;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (image.sprite && image.sprite->texture) {
        const Sprite& s = *image.sprite;
        tex = textures.Get(s.texture);
        if (!tex) return;
        float tw = static_cast<float>(s.texture->width), th = static_cast<float>(s.texture->height);
        // Sprite rectangles are in texels: a sprite at x 64 in a texture 256 wide starts at u
        // 0.25.
        u0 = s.x / tw;
        u1 = (s.x + s.width) / tw;
        v0 = s.y / th;
        v1 = (s.y + s.height) / th;
    } else if (button && c.a > 0.5f) {
        RoundedRect(x0, y0 + 5 * ppu, x1, y1 + 5 * ppu, 4 * ppu, Color(0, 0, 0, 0.2f * c.a), 10 * ppu);
    }
    // The texture's v runs up; the screen's y runs down.
    if (image.type != ImageType::Filled || image.fillAmount() >= 1.0f) {
        // v1 goes with the top edge y0, which keeps the picture upright.
        Quad(tex, x0, y0, x1, y1, u0, v1, u1, v0, c);
        return;
    }
    float f = image.fillAmount();
    if (f <= 0.0f) return;
    if (image.fillMethod == FillMethod::Horizontal) {
        // Rectangle and uv are cut by the same share, so the picture is revealed and not squeezed.
        // With f = 0.25 and x from 0 to 200, origin 1 shows 150 to 200 with the last quarter of
        // the u range.
        if (image.fillOrigin == 1) Quad(tex, x1 - (x1 - x0) * f, y0, x1, y1, u1 - (u1 - u0) * f, v1, u1, v0, c);
        else Quad(tex, x0, y0, x0 + (x1 - x0) * f, y1, u0, v1, u0 + (u1 - u0) * f, v0, c);
        return;
    }
    if (image.fillMethod == FillMethod::Vertical) {
        // Origin 1 fills from the top down and any other value from the bottom up.
        if (image.fillOrigin == 1) Quad(tex, x0, y0, x1, y0 + (y1 - y0) * f, u0, v1, u1, v1 - (v1 - v0) * f, c);
        else Quad(tex, x0, y1 - (y1 - y0) * f, x1, y1, u0, v0 + (v1 - v0) * f, u1, v0, c);
        return;
    }
    // Radial: a fan from the centre, swept from the origin side in the fill direction.
    float start = image.fillOrigin == 0 ? -kPi / 2 : image.fillOrigin == 1 ? 0.0f : image.fillOrigin == 2 ? kPi / 2 : kPi;
    // Angles grow counter-clockwise, so clockwise needs a negative sweep. A quarter fill from
    // origin 0 runs from straight down round to the left.
    float sweep = 2 * kPi * f * (image.fillClockwise ? -1.0f : 1.0f);
    // The number of slices follows the filled share: 16 for a quarter, and never fewer than 3.
    const int steps = std::max(3, static_cast<int>(std::ceil(64 * f)));
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    auto edge = [&](float a, float& px, float& py, float& pu, float& pv) {
        // the point where the ray at angle a (y up) leaves the rect
        float dx = std::cos(a), dy = std::sin(a);
        // Scaling by the larger component pushes the direction out to the square's border: at 45
        // degrees k is about 1.41 and the point is the corner (1, 1).
        float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
        float ex = dx * k, ey = dy * k;  // on the square [-1, 1]
        px = cx + ex * hw;
        py = cy - ey * hh;
        pu = u0 + (ex * 0.5f + 0.5f) * (u1 - u0);
        pv = v0 + (ey * 0.5f + 0.5f) * (v1 - v0);
    };
    float cu = (u0 + u1) * 0.5f, cv = (v0 + v1) * 0.5f;
    for (int i = 0; i < steps; ++i) {
        // One slice ends at the angle where the next begins, so the fan has no gaps.
        float a0 = start + sweep * i / steps, a1 = start + sweep * (i + 1) / steps;
        float xy[6], uv[6];
        xy[0] = cx; xy[1] = cy; uv[0] = cu; uv[1] = cv;
        edge(a0, xy[2], xy[3], uv[2], uv[3]);
        edge(a1, xy[4], xy[5], uv[4], uv[5]);
        Triangle(tex, xy, uv, c);
    }
}

// Lays the text out for the label's rectangle, then queues each line from back to front:
// selection, outline or shadow, glyph. The caret comes after all lines.
void UiRenderer::DrawLabel(const Label& label, Font& font) {
    RectTransform* rt = label.rectTransform();
    if (!rt || !font.loaded()) return;
    RectTransform::Layout layout = rt->ComputeLayout();
    Rect r = layout.screen;
    float ppu = layout.pixelsPerUnit.y;
    layout_.Build(label, r.width, r.height, ppu, FontFaces::Shared());
    float total = layout_.totalHeight;
    // The alignment counts row by row through a three by three grid: 5 gives column 2 and row 1,
    // right-aligned at middle height.
    int a = static_cast<int>(label.alignment);
    int column = a % 3, row = a / 3;
    // Screen y down: the rect's top edge.
    float top = static_cast<float>(height_) - (r.y + r.height);
    float y = row == 0 ? top : (row == 1 ? top + (r.height - total) * 0.5f : top + r.height - total);

    const InputField* field = UiSystem::focusedInputField();
    const bool typedIn = field && field->textComponent.get() == &label;
    const bool selected = typedIn && field->allSelected();
    // The caret shows for the first 0.55 of each second, and a full selection replaces it.
    bool caret = typedIn && !selected && std::fmod(clock_, 1.0f) < 0.55f;
    float caretX = 0, caretY = 0, caretH = 0;

    Color outline = label.outlineColor;
    for (const auto& line : layout_.lines) {
        float lx = column == 0 ? r.x : (column == 1 ? r.x + (r.width - line.width) * 0.5f : r.x + r.width - line.width);
        float baseline = y + line.height * (0.5f + (font.ascent() + font.descent()) * 0.5f / TextLayout::lineSpacing);
        // A selected text stands on a highlight, as text fields show a selection.
        if (selected && line.width > 0)
            Quad(white_, lx - 4 * ppu, y + line.height * 0.1f, lx + line.width + 4 * ppu, y + line.height * 0.9f, 0, 0, 1, 1,
                 kSelection);
        for (size_t k = line.first; k < line.first + line.count; ++k) {
            const TextLayout::Glyph& g = layout_.glyphs[k];
            if (g.space || g.codepoint == '\n') continue;
            const Glyph& gl = font.Get(g.codepoint, g.bold);
            if (gl.empty) continue;
            // Glyph boxes are in units of the text size with y up from the baseline, hence the
            // added x and the subtracted y.
            float gx0 = lx + g.x + gl.x0 * g.size, gx1 = lx + g.x + gl.x1 * g.size;
            float gy0 = baseline - gl.y1 * g.size, gy1 = baseline - gl.y0 * g.size;
            Color c = g.color;
            // The label's alpha acts here as a switch: zero hides the text, and otherwise the
            // glyph's own alpha counts.
            c.a *= label.color.a > 0 ? 1.0f : 0.0f;
            if (c.a <= 0.003f) continue;
            if (outline.a > 0.003f) {
                // The same glyph, grown by 30/255 of the distance range, goes down first, so the
                // glyph drawn after it leaves just a rim showing.
                Quad(fontTexture_, gx0, gy0, gx1, gy1, gl.u0, gl.v1, gl.u1, gl.v0, Color(outline.r, outline.g, outline.b, outline.a * c.a), 1, 30, 0);
            } else if (g.size >= 20.0f && (c.r + c.g + c.b) > 2.2f) {
                // Large, light text without an outline gets a soft shadow to stand out from bright
                // backgrounds. The offset is 2 pixels at size 40 and stays at 1.5 for size 20.
                float o = std::max(1.5f, g.size * 0.05f);
                Quad(fontTexture_, gx0, gy0 + o, gx1, gy1 + o, gl.u0, gl.v1, gl.u1, gl.v0, Color(0, 0, 0, 0.28f * c.a), 1, 8, 160);
            }
            Quad(fontTexture_, gx0, gy0, gx1, gy1, gl.u0, gl.v1, gl.u1, gl.v0, c, 1, 0, 0);
        }
        // Overwritten on each line, so the caret ends up after the last one.
        caretX = lx + line.width;
        caretY = y;
        caretH = line.height;
        y += line.height;
    }
    if (caret) Quad(white_, caretX + 2, caretY + caretH * 0.12f, caretX + 2 + std::max(2.0f, 3 * ppu), caretY + caretH * 0.88f, 0, 0, 1, 1, label.color);
}

// Parents are drawn before their children and earlier siblings before later ones, so deeper and
// later objects lie on top. An inactive object ends the walk for its whole branch.
void UiRenderer::DrawNode(GameObject& object, Font& font, TextureCache& textures) {
    if (!object.activeInHierarchy()) return;
    for (auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c.get())) DrawImage(*image, textures);
        else if (auto* label = dynamic_cast<Label*>(c.get())) DrawLabel(*label, font);
    }
    for (Transform* child : object.transform().Children()) DrawNode(*child->gameObject(), font, textures);
}

// Unlike DrawNode this ignores whether objects are active. Alpha 0.004 becomes byte 1, about
// 0.0039, which just passes the shader's 0.003 cut-off, so the texture is really sampled while the
// pixel hardly changes.
void UiRenderer::QueueHiddenImages(GameObject& object, TextureCache& textures) {
    for (auto& c : object.components()) {
        auto* image = dynamic_cast<Image*>(c.get());
        if (!image || !image->sprite || !image->sprite->texture) continue;
        if (GLuint tex = textures.Get(image->sprite->texture)) Quad(tex, 0, 0, 1, 1, 0, 0, 1, 1, Color(1, 1, 1, 0.004f));
    }
    for (Transform* child : object.transform().Children()) QueueHiddenImages(*child->gameObject(), textures);
}

void UiRenderer::WarmHiddenImages(Scene& scene, int width, int height, const Shader& shader, TextureCache& textures) {
    // Quad drops whatever lies outside the stored size, so the size has to be set before queueing.
    width_ = width;
    height_ = height;
    for (Canvas* c : scene.Registry<Canvas>()) QueueHiddenImages(*c->gameObject(), textures);
    Flush(shader, nullptr);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void UiRenderer::Flush(const Shader& shader, RenderStats* stats) {
    // With nothing queued the GL state is left as it was.
    if (indices_.empty()) return;
    mesh_.Upload(vertices_.data(), vertices_.size(), indices_.data(), indices_.size(), true);
    shader.Use();
    glUniform2f(shader.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(shader.Uniform("uTexture"), 0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage in the target builds up: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& r : runs_) {
        glBindTexture(GL_TEXTURE_2D, r.texture);
        mesh_.Draw(r.first, r.count);
        if (stats) {
            ++stats->drawCalls;
            stats->triangles += r.count / 3;
        }
    }
    vertices_.clear();
    indices_.clear();
    runs_.clear();
}

void UiRenderer::Draw(Scene& scene, int width, int height, const Shader& shader, Font& font, TextureCache& textures,
                      RenderStats& stats) {
    width_ = width;
    height_ = height;
    white_ = textures.white();
    fontTexture_ = font.texture();
    clock_ = static_cast<float>(scene.time().unscaledTime);
    // Sorting works on a copy, so the scene's registry keeps its own order.
    canvases_.assign(scene.Registry<Canvas>().begin(), scene.Registry<Canvas>().end());
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        // Higher sorting orders are drawn later and so on top. The id settles ties, since
        // std::sort may otherwise swap equal canvases from frame to frame.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject()->id() < b->gameObject()->id();
    });
    for (Canvas* c : canvases_) DrawNode(*c->gameObject(), font, textures);
    // Labels ask the font for glyphs while they are queued, so its Flush comes after the last
    // request and before the draw that samples its texture.
    font.Flush();
    Flush(shader, &stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void UiRenderer::DrawFullScreenQuad(int width, int height) {
    // Drawn with whatever program is bound (the streaks); uv 0..1 across the screen.
    if (width != quadWidth_ || height != quadHeight_) UploadQuad(width, height);
    // Blending must be set up by the caller; it is switched off again afterwards and depth writes
    // are turned back on.
    quad_.Draw();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// The corners are in pixels because the overlay vertex stage divides by the screen size, so a new
// size needs a new upload. The size is remembered to skip this on other frames.
void UiRenderer::UploadQuad(int width, int height) {
    quadWidth_ = width;
    quadHeight_ = height;
    Vertex v[4] = {};
    const float xs[4] = {0, static_cast<float>(width), static_cast<float>(width), 0};
    const float ys[4] = {0, 0, static_cast<float>(height), static_cast<float>(height)};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        v[i].px = xs[i];
        v[i].py = ys[i];
        v[i].u = us[i];
        v[i].v = vs[i];
        v[i].r = v[i].g = v[i].b = v[i].a = 255;
    }
    const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    quad_.Upload(v, 4, idx, 6, false);
}

void UiRenderer::DrawDebugText(std::string_view text, int width, int height, const Shader& shader, Font& font) {
    if (!font.loaded()) return;
    width_ = width;
    height_ = height;
    fontTexture_ = font.texture();
    const float size = 15.0f;
    // Measure gives the width for size 1. Text 150 pixels wide runs from 8 to 158 in a box from 4
    // to 162.
    float w = font.Measure(text, false) * size;
    Quad(white_, 4, 4, 12 + w, 10 + size * 1.3f, 0, 0, 1, 1, Color(0, 0, 0, 0.6f));
    float x = 8, baseline = 6 + size * font.ascent() * 1.1f;
    // NextCodepoint moves i forward past the bytes it reads, so the loop has no step of its own.
    for (size_t i = 0; i < text.size();) {
        const Glyph& g = font.Get(Font::NextCodepoint(text, i), false);
        if (!g.empty)
            Quad(fontTexture_, x + g.x0 * size, baseline - g.y1 * size, x + g.x1 * size, baseline - g.y0 * size, g.u0, g.v1, g.u1,
                 g.v0, Color(0.6f, 1.0f, 0.6f, 1.0f), 1, 0, 0);
        // The pen also advances for empty glyphs, or spaces would vanish.
        x += g.advance * size;
    }
    font.Flush();
    Flush(shader, nullptr);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace platform::render
