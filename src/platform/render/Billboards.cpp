/*
 * Gathers a frame's transparent quads (shadows, particles, sprites, text and label marks) and
 * draws them from one streamed mesh. Begin comes first, since the Add calls and CollectScene work
 * from its view. They write world-space triangles into `scratch_` and file an item per quad or
 * text in its layer's list. Draw then sorts the lists, copies the vertices into `stream_` in that
 * order, joins neighbours that share a texture into runs, and issues one draw call per run. The
 * shapes' textures are computed once, at construction.
 */
#include "platform/render/Billboards.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Scene.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureCache.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"

namespace platform::render {
namespace {

// Clamps before scaling, so values outside 0 to 1 cannot wrap in the cast; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Vertex Make(Vector3 p, float u, float v, Color c) {
    // The braces give the fields not set here their defaults. AddText fills in more of them for
    // glyphs.
    Vertex x{};
    x.px = p.x; x.py = p.y; x.pz = p.z;
    x.u = u; x.v = v;
    x.r = Byte(c.r); x.g = Byte(c.g); x.b = Byte(c.b); x.a = Byte(c.a);
    return x;
}

// `size` is a power of two.
GLuint MakeTexture(int size, float (*alpha)(float x, float y)) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres, scaled to -1..1: with size 8 the first is -0.875 and the
            // last 0.875, so shapes come out symmetrical. Row 0 is the bottom of the texture, so y
            // runs up.
            float fx = (x + 0.5f) / size * 2 - 1, fy = (y + 0.5f) / size * 2 - 1;
            uint8_t a = Byte(alpha(fx, fy));
            size_t i = (static_cast<size_t>(y) * size + x) * 4;
            // Colour is white throughout and the shape lies in alpha alone, so vertex colours can
            // tint it and averaging in the mip chain brings no dark fringe.
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = a;
        }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The mip chain is averaged here rather than by glGenerateMipmap: a software GL builds its
    // blit pipeline on that call's first use, a wait before the first frame that these few
    // small textures need not pay.
    std::vector<uint8_t> half;
    // Uploads levels down to 1×1, seven of them for size 64. The mipmapped filter set below needs
    // the full chain, or GL treats the texture as incomplete. Halving works out exactly because
    // the size is a power of two.
    for (int level = 0, s = size;; ++level, s /= 2) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, s, s, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        if (s == 1) break;
        const int h = s / 2;
        half.assign(static_cast<size_t>(h) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < h; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int dx, int dy) { return px[(static_cast<size_t>(2 * y + dy) * s + 2 * x + dx) * 4 + c]; };
                    // Averages a 2×2 block of the level above; the added 2 rounds to nearest, so
                    // 255, 255, 255, 0 gives 767 / 4 = 191.
                    half[(static_cast<size_t>(y) * h + x) * 4 + c] =
                        static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
                }
        // The level just made becomes the source for the next one, and the old buffer is reused
        // for its output.
        px.swap(half);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

Billboards::Billboards() {
    // A Gaussian falloff, cut to zero from r = 1. The curve is down to about 0.018 there, so the
    // cut hardly shows.
    softDot_ = MakeTexture(64, [](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        return std::exp(-r * r * 4.0f) * (r < 1 ? 1.0f : 0.0f);
    });
    // Brightest at r = 0.8 and fading to nothing 0.12 to either side, so the band runs from 0.68
    // to 0.92 and stays clear of the texture's edge.
    ring_ = MakeTexture(128, [](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        float d = std::fabs(r - 0.8f);
        return std::clamp(1.0f - d / 0.12f, 0.0f, 1.0f);
    });
    // Fades linearly across x and more slowly along y. AddStretched lays v along the direction of
    // travel, so the streak's bright spine follows it.
    spark_ = MakeTexture(32, [](float x, float y) {
        return std::clamp(1.0f - std::fabs(x), 0.0f, 1.0f) * std::clamp(1.0f - y * y, 0.0f, 1.0f);
    });
    square_ = MakeTexture(8, [](float, float) { return 1.0f; });
    // The factor 1.6 takes the value above 1 for r below about 0.21, which Byte clamps to a solid
    // core. At r = 0.5 it gives 0.25 × 1.6 = 0.4.
    blob_ = MakeTexture(64, [](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        return std::clamp(1.0f - r, 0.0f, 1.0f) * std::clamp(1.0f - r, 0.0f, 1.0f) * 1.6f;
    });
    star_ = MakeTexture(64, [](float x, float y) {
        float r = std::sqrt(x * x + y * y);
        float a = std::atan2(y, x);
        // The outline's radius swings between 0.15 and 0.95 five times around, which makes five
        // points, the first towards +x. The factor 8 below softens the edge over an eighth of a
        // unit.
        float edge = 0.55f + 0.4f * std::cos(a * 5.0f);
        return std::clamp((edge - r) * 8.0f, 0.0f, 1.0f);
    });
    // A rounded arrow pointing down at the player's runner.
    pointer_ = MakeTexture(64, [](float x, float y) {
        // Negative inside the arrow. The sides meet at x = 0, y = -0.75 and widen upwards to a
        // half width of about 0.92 at y = 0.95, where the clamps below cut the top off.
        float edge = std::fabs(x) * 1.15f - (y + 0.75f) * 0.62f;  // y runs up the texture
        float inside = std::clamp(-edge * 10.0f, 0.0f, 1.0f);
        return inside * std::clamp((0.95f - y) * 10.0f, 0.0f, 1.0f) * std::clamp((y + 0.95f) * 10.0f, 0.0f, 1.0f);
    });
    scratch_.reserve(8192);
    stream_.reserve(8192);
    for (auto& l : items_) l.reserve(1024);
}

// Deleting textures needs the GL context to be current, so this object has to go before the
// context does.
Billboards::~Billboards() {
    for (GLuint t : {softDot_, ring_, spark_, square_, blob_, star_, pointer_}) glDeleteTextures(1, &t);
}

// Keeps a pointer to the view, not a copy: the view must stay alive and in place until Draw has
// run.
void Billboards::Begin(const FrameView& view) {
    view_ = &view;
    scratch_.clear();
    for (auto& l : items_) l.clear();
}

// Drops quads without a texture or vertices. The item records an offset into `scratch_`, not a
// pointer, as the vector may move when it grows; the offset is taken before the insert.
void Billboards::Push(BillboardLayer layer, GLuint texture, float depth, int order, const Vertex* v, int count) {
    if (!texture || count <= 0) return;
    items_[static_cast<int>(layer)].push_back({depth, order, texture, static_cast<uint32_t>(scratch_.size()), static_cast<uint32_t>(count)});
    scratch_.insert(scratch_.end(), v, v + count);
}

void Billboards::AddShadow(const glm::mat4& m, float alpha) {
    // The blob's quad lies in the object's XZ plane, 1 m across at scale 1.
    const float h = 0.5f;
    Vector3 corners[4];
    const float c[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int i = 0; i < 4; ++i) {
        // Lifted 0.02 off the plane, in the object's own units, to keep the blob from flickering
        // against ground at the same height. Draw's polygon offset adds to this.
        glm::vec4 p = m * glm::vec4(c[i][0], 0.02f, c[i][1], 1.0f);
        corners[i] = {p.x, p.y, p.z};
    }
    const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    AddQuad(BillboardLayer::Shadow, blob_, corners, uvs, Color(0.05f, 0.08f, 0.14f, 0.55f * alpha));
}

// Corners go round the quad, and both triangles share the diagonal from 0 to 2. Its midpoint
// stands for the whole quad's depth, measured along the camera's forward axis and not as straight
// distance.
void Billboards::AddQuad(BillboardLayer layer, GLuint texture, const Vector3 corners[4], const float uvs[8], Color color) {
    Vertex v[6];
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) v[i] = Make(corners[order[i]], uvs[order[i] * 2], uvs[order[i] * 2 + 1], color);
    Vector3 mid = (corners[0] + corners[2]) * 0.5f;
    Push(layer, texture, Vector3::Dot(mid - view_->cameraPosition, view_->cameraForward), 0, v, 6);
}

// Builds the quad on the camera's axes, turned by `rotation` from right towards up. `depthBias`
// changes the sorting depth alone: a positive value makes the quad count as farther away, so in
// the depth-sorted layers it is drawn earlier, without being moved.
void Billboards::AddFacing(BillboardLayer layer, GLuint texture, Vector3 center, float width, float height, float rotation,
                           Color color, float depthBias) {
    float c = std::cos(rotation), s = std::sin(rotation);
    Vector3 r = view_->cameraRight, u = view_->cameraUp;
    Vector3 ax = (r * c + u * s) * (width * 0.5f), ay = (u * c - r * s) * (height * 0.5f);
    Vector3 corners[4] = {center - ax - ay, center + ax - ay, center + ax + ay, center - ax + ay};
    Vertex v[6];
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) v[i] = Make(corners[order[i]], uv[order[i]][0], uv[order[i]][1], color);
    Push(layer, texture, Vector3::Dot(center - view_->cameraPosition, view_->cameraForward) + depthBias, 0, v, 6);
}

void Billboards::AddStretched(BillboardLayer layer, GLuint texture, Vector3 center, Vector3 direction, float length, float width,
                              Color color) {
    Vector3 toCamera = (view_->cameraPosition - center).normalized();
    Vector3 d = direction.normalized();
    // The side is perpendicular to both the direction and the line of sight, so the strip turns
    // about its own length to show the camera its full width.
    Vector3 side = Vector3::Cross(d, toCamera).normalized() * (width * 0.5f);
    Vector3 along = d * (length * 0.5f);
    Vector3 corners[4] = {center - along - side, center - along + side, center + along + side, center + along - side};
    const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    AddQuad(layer, texture, corners, uvs, color);
}

// Lays the text out line by line and writes glyphs straight into `scratch_`, then files them as
// one item, so a text sorts as a whole. `anchor` 1 starts lines at the origin, 2 ends them there,
// and other values centre them.
void Billboards::AddText(const glm::mat4& model, std::string_view text, float lineHeight, int anchor, Color color,
                         Color outline, bool bold, bool faceCamera, Vector3 worldPos, Vector3 scale, int order, Font& font) {
    if (text.empty() || !font.loaded()) return;
    // Lay out lines in the label's own plane: x right, y up, one unit = one line height.
    Vector3 ax, ay, origin;
    if (faceCamera) {
        ax = view_->cameraRight * (lineHeight * scale.x);
        ay = view_->cameraUp * (lineHeight * scale.y);
        origin = worldPos;
    } else {
        glm::vec4 x = model * glm::vec4(lineHeight, 0, 0, 0), y = model * glm::vec4(0, lineHeight, 0, 0);
        glm::vec4 o = model * glm::vec4(0, 0, 0, 1);
        ax = {x.x, x.y, x.z};
        ay = {y.x, y.y, y.z};
        origin = {o.x, o.y, o.z};
        // Seen from behind its plane the label would read mirrored: flip it for this camera.
        glm::vec4 z = model * glm::vec4(0, 0, 1, 0);
        // Negating `ax` alone keeps the lines stacked downwards, and left-anchored text still runs
        // to the right on screen.
        if (Vector3::Dot({z.x, z.y, z.z}, view_->cameraPosition - origin) > 0) ax = -ax;
    }
    int lines = 1;
    for (char ch : text) lines += ch == '\n';
    float top = lines * 0.5f;  // lines centred vertically on the origin
    // Puts the first baseline one ascent below the top, as a share of the line height. With ascent
    // 0.8 and descent -0.2, two lines have their top at 1 and baselines at 0.2 and -0.8.
    float baseline = top - font.ascent() / (font.ascent() - font.descent());
    size_t start = 0;
    uint32_t firstVertex = static_cast<uint32_t>(scratch_.size());
    uint8_t outlineWidth = outline.a > 0.01f ? 40 : 0;
    // The `<=` lets a trailing newline yield its empty last line, matching the count in `lines`.
    // The loop still ends, as `start` passes the size after the last line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        float width = font.Measure(line, bold);
        float pen = anchor == 1 ? 0.0f : (anchor == 2 ? -width : -width * 0.5f);
        for (size_t i = 0; i < line.size();) {
            // The loop header has no step of its own: NextCodepoint advances `i`, by more than one
            // byte for a multi-byte character.
            const Glyph& g = font.Get(Font::NextCodepoint(line, i), bold);
            if (!g.empty) {
                Vector3 p0 = origin + ax * (pen + g.x0) + ay * (baseline + g.y0);
                Vector3 p1 = origin + ax * (pen + g.x1) + ay * (baseline + g.y0);
                Vector3 p2 = origin + ax * (pen + g.x1) + ay * (baseline + g.y1);
                Vector3 p3 = origin + ax * (pen + g.x0) + ay * (baseline + g.y1);
                Vertex v[4] = {Make(p0, g.u0, g.v0, color), Make(p1, g.u1, g.v0, color), Make(p2, g.u1, g.v1, color),
                               Make(p3, g.u0, g.v1, color)};
                for (Vertex& x : v) {
                    // Text carries its outline in fields that have other names: the width in
                    // `tint2`, the alpha in `texture` and the colour in the normal. The shader
                    // must read them the same way.
                    x.tint = 255;
                    x.tint2 = outlineWidth;
                    x.texture = Byte(outline.a);
                    x.nx = outline.r; x.ny = outline.g; x.nz = outline.b;
                }
                const int order6[6] = {0, 1, 2, 0, 2, 3};
                for (int k : order6) scratch_.push_back(v[k]);
            }
            // An empty glyph adds no quad but still moves the pen, which keeps the gap a space
            // needs.
            pen += g.advance;
        }
        baseline -= 1.0f;
        start = end + 1;
    }
    uint32_t count = static_cast<uint32_t>(scratch_.size()) - firstVertex;
    // Text made up of empty glyphs files no item. Push is not used here because the vertices are
    // already in `scratch_`.
    if (count) {
        float depth = Vector3::Dot(origin - view_->cameraPosition, view_->cameraForward);
        items_[static_cast<int>(BillboardLayer::Sorted)].push_back({depth, order, font.texture(), firstVertex, count});
    }
}

void Billboards::CollectScene(Scene& scene, TextureCache& textures, Font& font) {
    // The layout comes first, since the Find calls in both loops below read the placements it
    // makes. Find returns null for a renderer that belongs to no label.
    labels_.Layout(scene, *view_, font);
    for (SpriteRenderer* r : scene.Registry<SpriteRenderer>()) {
        if (!r->sprite || !r->sprite->texture || r->color.a <= 0.0f) continue;
        const LabelPlacement* label = labels_.Find(r->labelStamp, r->labelSlot);
        // 0.004 is about one step of 8-bit alpha, so a label this faint would not be seen.
        if (label && label->alpha <= 0.004f) continue;
        const Sprite& s = *r->sprite;
        GLuint tex = textures.Get(s.texture);
        if (!tex) continue;
        const Texture& t = *s.texture;
        // Turns the sprite's pixel rectangle into texture coordinates: x = 32 and width = 32 in a
        // 128-pixel texture give 0.25 to 0.5. The cast comes before the division, which would
        // otherwise drop the fraction.
        float u0 = static_cast<float>(s.x) / t.width, u1 = static_cast<float>(s.x + s.width) / t.width;
        float v0 = static_cast<float>(s.y) / t.height, v1 = static_cast<float>(s.y + s.height) / t.height;
        Transform& tr = r->transform();
        Vector3 pos = tr.Position();
        Vector3 scale = tr.LossyScale();
        Vector3 ax, ay;
        if (r->faceCamera) {
            // A negative scale does not mirror a camera-facing sprite. In the other branch the
            // matrix keeps the sign, so there it does.
            ax = view_->cameraRight * (r->size.x * 0.5f * std::fabs(scale.x));
            ay = view_->cameraUp * (r->size.y * 0.5f * std::fabs(scale.y));
        } else {
            const glm::mat4& m = tr.LocalToWorldMatrix();
            glm::vec4 x = m * glm::vec4(r->size.x * 0.5f, 0, 0, 0), y = m * glm::vec4(0, r->size.y * 0.5f, 0, 0);
            ax = {x.x, x.y, x.z};
            ay = {y.x, y.y, y.z};
        }
        Color color = r->color;
        if (label) {
            // A label's part keeps its place in the group at the group's screen size.
            pos = label->anchor + (pos - label->anchor) * label->scale;
            ax = ax * label->scale;
            ay = ay * label->scale;
            color.a *= label->alpha;
        }
        // The sum of both half extents is a radius that surely covers the corners: 3 and 4 give 7,
        // where the true half diagonal of a rectangle is 5. The test comes after the label's
        // scaling so that it sees the final size.
        if (!view_->Visible(pos, ax.magnitude() + ay.magnitude())) continue;
        Vector3 corners[4] = {pos - ax - ay, pos + ax - ay, pos + ax + ay, pos - ax + ay};
        Vertex v[6];
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i) v[i] = Make(corners[order[i]], uv[order[i]][0], uv[order[i]][1], color);
        // The sorting order outranks depth. Texts are filed with order 0, so a sprite with a
        // negative order is drawn before them and one with a positive order after them, however
        // far away it is.
        Push(BillboardLayer::Sorted, tex, Vector3::Dot(pos - view_->cameraPosition, view_->cameraForward), r->sortingOrder, v, 6);
    }
    for (TextRenderer* r : scene.Registry<TextRenderer>()) {
        if (r->text.empty() || r->color.a <= 0.0f) continue;
        Transform& tr = r->transform();
        Vector3 pos = tr.Position();
        Vector3 scale = tr.LossyScale();
        // A cheap estimate that avoids measuring: one character size per byte, plus one. "Ana" at
        // size 0.5 and scale 1 gives 2. Multi-byte characters only make it larger.
        float reach = r->characterSize * std::max(std::fabs(scale.x), std::fabs(scale.y)) * (static_cast<float>(r->text.size()) + 1.0f);
        int anchor = r->anchor == TextAnchor::Left ? 1 : (r->anchor == TextAnchor::Right ? 2 : 0);
        glm::mat4 model = tr.LocalToWorldMatrix();
        Color color = r->color, outline = r->outlineColor;
        if (const LabelPlacement* label = labels_.Find(r->labelStamp, r->labelSlot)) {
            if (label->alpha <= 0.004f) continue;
            // Scaled about the group's anchor, so the name keeps its place over the runner.
            glm::vec3 a(label->anchor.x, label->anchor.y, label->anchor.z);
            model = glm::translate(glm::mat4(1.0f), a) * glm::scale(glm::mat4(1.0f), glm::vec3(label->scale)) *
                    glm::translate(glm::mat4(1.0f), -a) * model;
            // The label's scaling is applied twice on purpose: AddText reads `model` for text in
            // its own plane, but `pos` and `scale` for text that faces the camera.
            pos = label->anchor + (pos - label->anchor) * label->scale;
            scale = scale * label->scale;
            reach *= label->scale;
            if (label->marked) {
                color = label->markColor;
                outline = Color(0.12f, 0.08f, 0.0f, 0.9f);
            }
            // Fading follows the choice of marked colours, so those fade with the label too.
            color.a *= label->alpha;
            outline.a *= label->alpha;
        }
        if (!view_->Visible(pos, reach)) continue;
        AddText(model, r->text, r->characterSize, anchor, color, outline, r->bold, r->faceCamera, pos,
                {std::fabs(scale.x), std::fabs(scale.y), 1}, 0, font);
    }
    AddLabelMarks();
}

void Billboards::AddLabelMarks() {
    // The player's runner carries a pointer just under its name, so it is found at a glance.
    for (const LabelPlacement& p : labels_.placements()) {
        if (!p.marked || p.alpha <= 0.0f) continue;
        float size = p.line * 1.1f * p.scale;
        // With a line of 0.4 and scale 2 the pointer is 0.88 high and centred 0.84 below the
        // anchor, so its top edge lies 0.4 below it.
        Vector3 at = p.anchor - view_->cameraUp * (p.line * 1.05f * p.scale);
        if (!view_->Visible(at, size)) continue;
        Color c = p.markColor;
        c.a *= p.alpha;
        AddFacing(BillboardLayer::Sorted, pointer_, at, size, size, 0.0f, c);
    }
}

// Puts a faint dot in each layer, and a quad with the font's texture once it is loaded, 2 units in
// front of the camera. A Draw that follows then passes through all the blend states. Needs Begin
// first, for the view.
void Billboards::AddLayerSamples(const Font& font) {
    const Vector3 at = view_->cameraPosition + view_->cameraForward * 2.0f;
    const Color faint(1.0f, 1.0f, 1.0f, 0.05f);
    for (int l = 0; l < static_cast<int>(BillboardLayer::Count); ++l)
        AddFacing(static_cast<BillboardLayer>(l), softDot_, at, 0.05f, 0.05f, 0.0f, faint);
    if (font.loaded()) AddFacing(BillboardLayer::Sorted, font.texture(), at, 0.05f, 0.05f, 0.0f, faint);
}

void Billboards::Draw(const Shader& shader, Font& font, TextureCache&, RenderStats& stats) {
    font.Flush();
    stream_.clear();
    runs_.clear();
    for (int l = 0; l < static_cast<int>(BillboardLayer::Count); ++l) {
        auto& items = items_[l];
        // Blending over what is behind needs far before near, so these two layers sort by order
        // and then by falling depth. The others group by texture to get fewer runs. Items that
        // compare equal come out in no fixed order.
        if (l == static_cast<int>(BillboardLayer::Sorted) || l == static_cast<int>(BillboardLayer::Particles))
            std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
                return a.order != b.order ? a.order < b.order : a.depth > b.depth;
            });
        else
            std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.texture < b.texture; });
        for (const Item& it : items) {
            size_t firstIndex = stream_.size();
            stream_.insert(stream_.end(), scratch_.begin() + it.first, scratch_.begin() + it.first + it.count);
            // Only neighbours are joined, so the sorted order holds: quads with textures A, A, B,
            // A become runs of 12, 6 and 6 indices.
            if (!runs_.empty() && runs_.back().texture == it.texture && runs_.back().layer == static_cast<BillboardLayer>(l))
                runs_.back().indexCount += it.count;
            else
                runs_.push_back({it.texture, static_cast<BillboardLayer>(l), firstIndex, it.count});
        }
    }
    if (stream_.empty()) return;
    // Index i is simply i, so a run's offset in `stream_` serves as its index offset too. The list
    // grows to twice the need and is kept, and only the new tail is filled; the upload below takes
    // just as many as there are vertices.
    if (indices_.size() < stream_.size()) {
        size_t n = indices_.size();
        indices_.resize(stream_.size() * 2);
        for (size_t i = n; i < indices_.size(); ++i) indices_[i] = static_cast<uint32_t>(i);
    }
    mesh_.Upload(stream_.data(), stream_.size(), indices_.data(), stream_.size(), true);

    shader.Use();
    const FrameView& f = *view_;
    glUniformMatrix4fv(shader.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniform3f(shader.Uniform("uCameraPos"), f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    glUniform3f(shader.Uniform("uFogColor"), f.fogColor[0], f.fogColor[1], f.fogColor[2]);
    glUniform2f(shader.Uniform("uFog"), f.fogStart, f.fogEnd);
    glUniform1i(shader.Uniform("uTexture"), 0);
    GLint fogAmount = shader.Uniform("uFogAmount");
    glEnable(GL_BLEND);
    // Transparent quads must not write depth, or a near one would hide parts of others drawn after
    // it. Culling is off because flipped text and free-standing quads can show either side.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    // Count is not a drawable layer, so the first run is sure to set the blend state.
    BillboardLayer current = BillboardLayer::Count;
    for (const Run& r : runs_) {
        if (r.layer != current) {
            current = r.layer;
            if (current == BillboardLayer::Additive) {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                // Fog is switched off for light that is added: fog colour mixed into it would
                // brighten a background that has its own.
                glUniform1f(fogAmount, 0.0f);
            } else {
                // Alpha has its own factors so that coverage adds up: 0.5 drawn over 1 stays 0.5 +
                // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                glUniform1f(fogAmount, 1.0f);
            }
            if (current == BillboardLayer::Shadow) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Negative values pull shadows towards the viewer in the depth test, so they win
                // against the ground they lie on. Other layers switch the offset off again.
                glPolygonOffset(-2.0f, -2.0f);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        }
        glBindTexture(GL_TEXTURE_2D, r.texture);
        mesh_.Draw(r.firstIndex, r.indexCount);
        ++stats.drawCalls;
        stats.triangles += r.indexCount / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace platform::render
