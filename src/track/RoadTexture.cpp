#include "track/RoadTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace track {
namespace {

using platform::Color;

constexpr int kSize = 256;
constexpr float kExposure = 0.68f;

// A fixed hash, so every run paints the same road (and draws nothing from the game's dice).
float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise that wraps every `period` cells, so the texture tiles without a seam.
float Noise(float x, float y, int period) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [period](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// 0 outside [a, b], 1 inside, with edges `soft` texels wide.
float Band(float p, float a, float b, float soft) {
    return std::clamp((p - a) / soft + 0.5f, 0.0f, 1.0f) * std::clamp((b - p) / soft + 0.5f, 0.0f, 1.0f);
}

}  // namespace

platform::TexturePtr PaintRoadTexture(Color road, Color stripe) {
    auto tex = std::make_shared<platform::Texture>("road", kSize, kSize);
    tex->anisotropic = true;
    const float kerbWidth = 14.0f;       // texels at each edge
    const float kerbBlock = kSize / 4.0f;  // two red and two white blocks per repeat
    Color lane = Color::Lerp(road, Color::white(), 0.6f);
    Color worn = road * 0.7f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Grain at three scales, and darker worn lines where the runners' feet go.
            float grain = 0.55f * Noise(px / 2.0f, py / 2.0f, kSize / 2) + 0.3f * Noise(px / 8.0f, py / 8.0f, kSize / 8) +
                          0.15f * Noise(px / 32.0f, py / 32.0f, kSize / 32);
            float u = px / kSize;
            float wear = 0.0f;
            for (float lanePos : {0.3f, 0.7f}) wear = std::max(wear, std::exp(-std::pow((u - lanePos) / 0.09f, 2.0f)));
            Color c = Color::Lerp(road, worn, 0.45f * wear);
            c = c * (0.8f + 0.2f * grain);
            // Joints across the road once a repeat, and a faint shade toward the kerbs.
            c = c * (1.0f - 0.12f * Band(py, 0.0f, 1.5f, 1.0f));
            float edge = std::min(px, kSize - px) / kSize;
            c = c * (0.9f + 0.1f * std::clamp(edge * 6.0f, 0.0f, 1.0f));
            // Dashed centre line.
            float dash = Band(px, kSize * 0.5f - 2.5f, kSize * 0.5f + 2.5f, 1.5f) * Band(py, 8.0f, kSize * 0.5f - 8.0f, 2.0f);
            c = Color::Lerp(c, lane, dash * 0.85f);
            // Kerbs: red and white blocks with a thin dark line on the inner side.
            float kerb = std::max(Band(px, -4.0f, kerbWidth, 1.5f), Band(px, kSize - kerbWidth, kSize + 4.0f, 1.5f));
            if (kerb > 0.0f) {
                float phase = std::fmod(py, 2.0f * kerbBlock);
                float red = std::max(Band(phase, 0.0f, kerbBlock, 3.0f), Band(phase, 2.0f * kerbBlock, 3.0f * kerbBlock, 3.0f));
                Color block = Color::Lerp(Color::white() * (0.92f + 0.08f * grain), stripe * (0.9f + 0.1f * grain), red);
                c = Color::Lerp(c, block, kerb);
            }
            float seam = std::max(Band(px, kerbWidth, kerbWidth + 2.0f, 1.0f), Band(px, kSize - kerbWidth - 2.0f, kSize - kerbWidth, 1.0f));
            c = Color::Lerp(c, road * 0.55f, seam * 0.6f);
            // Painted darker than the theme's colours: sunlight brings them back up, and a light
            // road would otherwise burn out to a flat white.
            c = c * kExposure;
            c.a = 1.0f;
            tex->SetPixel(x, y, platform::Color32::From(c));
        }
    tex->Apply();
    return tex;
}

platform::TexturePtr PaintPlazaTexture(Color paving) {
    auto tex = std::make_shared<platform::Texture>("plaza", kSize, kSize);
    tex->anisotropic = true;
    constexpr int rows = 8, slabsPerRow = 4;  // 0.64 m by 1.28 m slabs
    constexpr float rowHeight = static_cast<float>(kSize) / rows, slabLength = static_cast<float>(kSize) / slabsPerRow;
    constexpr float joint = 1.2f;  // half a joint's width in texels
    Color grout = paving * 0.72f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            int row = static_cast<int>(py / rowHeight);
            // Every other row is shifted half a slab; the shift wraps, so the repeat has no seam.
            float sx = std::fmod(px + (row & 1) * slabLength * 0.5f, static_cast<float>(kSize));
            int slab = static_cast<int>(sx / slabLength);
            float inX = sx - slab * slabLength, inY = py - row * rowHeight;
            float toJoint = std::min({inX, slabLength - inX, inY, rowHeight - inY});
            float grain = 0.6f * Noise(px / 2.0f, py / 2.0f, kSize / 2) + 0.4f * Noise(px / 16.0f, py / 16.0f, kSize / 16);
            // Each slab its own shade and a touch warmer or cooler, like stone from different batches.
            float shade = Hash(slab + 17, row + 5), hue = Hash(slab + 41, row + 13) - 0.5f;
            Color c = paving * (0.8f + 0.12f * shade + 0.1f * grain);
            c = Color(c.r * (1.0f + 0.05f * hue), c.g, c.b * (1.0f - 0.05f * hue), 1.0f);
            // Slab edges worn round: darker toward the joint, then the joint itself.
            c = c * (0.92f + 0.08f * std::clamp((toJoint - joint) / 4.0f, 0.0f, 1.0f));
            c = Color::Lerp(c, grout, std::clamp(joint + 0.75f - toJoint, 0.0f, 1.0f) * 0.7f);
            c = c * kExposure;
            c.a = 1.0f;
            tex->SetPixel(x, y, platform::Color32::From(c));
        }
    tex->Apply();
    return tex;
}

}  // namespace track
