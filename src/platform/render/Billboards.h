#pragma once
// Everything drawn as blended quads in the world: blob shadows, sprites (camera-facing or lying
// in their object's plane), world text (name labels, "100m" markers), particles and trails.
// Quads are gathered into one vertex stream per frame, sorted where it matters and drawn in
// runs of the same texture. The buffers are kept between frames, so a frame allocates nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/LabelLayout.h"

namespace platform {
class Scene;
}

namespace platform::render {

class Font;
class Shader;
class TextureCache;
struct FrameView;
struct RenderStats;

enum class BillboardLayer : uint8_t { Shadow, Sorted, Particles, Additive, Count };

class Billboards {
public:
    Billboards();
    ~Billboards();

    void Begin(const FrameView& view);
    void AddShadow(const glm::mat4& model, float alpha);
    void CollectScene(Scene& scene, TextureCache& textures, Font& font);

    // A camera-facing quad (particles); rotation in radians, stretch > 1 lengthens it along
    // `stretchDirection` on screen (sparks).
    void AddFacing(BillboardLayer layer, GLuint texture, Vector3 center, float width, float height, float rotation, Color color,
                   float depthBias = 0.0f);
    void AddStretched(BillboardLayer layer, GLuint texture, Vector3 center, Vector3 direction, float length, float width,
                      Color color);
    // Four corners (a trail segment, a ripple ring lying on the water).
    void AddQuad(BillboardLayer layer, GLuint texture, const Vector3 corners[4], const float uvs[8], Color color);

    void Draw(const Shader& shader, Font& font, TextureCache& textures, RenderStats& stats);
    // A speck in front of the camera in every layer, and one of text: each layer's blend state
    // meets the program before the first particle or trail of a race needs it (the warm-up).
    void AddLayerSamples(const Font& font);

    // Procedural textures shared by particle effects.
    GLuint softDot() const { return softDot_; }
    GLuint ring() const { return ring_; }
    GLuint spark() const { return spark_; }
    GLuint square() const { return square_; }
    GLuint blob() const { return blob_; }
    GLuint star() const { return star_; }
    const FrameView& view() const { return *view_; }

private:
    struct Item {
        float depth;
        int order;
        GLuint texture;
        uint32_t first;  // into scratch_
        uint32_t count;  // vertices
    };
    void Push(BillboardLayer layer, GLuint texture, float depth, int order, const Vertex* v, int count);
    void AddText(const glm::mat4& model, std::string_view text, float lineHeight, int anchor, Color color, Color outline,
                 bool bold, bool faceCamera, Vector3 worldPos, Vector3 scale, int order, Font& font);

    void AddLabelMarks();

    const FrameView* view_ = nullptr;
    LabelLayout labels_;
    std::vector<Vertex> scratch_;
    std::vector<Item> items_[static_cast<int>(BillboardLayer::Count)];
    std::vector<Vertex> stream_;
    std::vector<uint32_t> indices_;
    struct Run {
        GLuint texture;
        BillboardLayer layer;
        size_t firstIndex;
        size_t indexCount;
    };
    std::vector<Run> runs_;
    GpuMesh mesh_;
    GLuint softDot_ = 0, ring_ = 0, spark_ = 0, square_ = 0, blob_ = 0, star_ = 0, pointer_ = 0;
};

}  // namespace platform::render
