/*
 * Draws the runner patterns and UI shapes into textures and registers them, along with the flags
 * and emojis, in Resources. RegisterArt hands over functions rather than finished pictures, so the
 * drawing code runs when one of those functions is called. Body patterns use a repeating texture
 * and must match at opposite edges, while UI shapes are single clamped pictures. The UI names
 * stand both in UiSprite's chain and in RegisterArt's list, and the two have to agree.
 */
#include "content/ProceduralArt.h"

#include <cmath>
#include <string>

#include "platform/services/Resources.h"

#include "platform/services/Painter.h"

namespace content {

using namespace platform;
namespace {

TexturePtr Make(const std::string& name, int w, int h, Color32 fill, TextureWrap wrap) {
    auto tex = std::make_shared<Texture>(name, w, h, fill);
    tex->wrap = wrap;
    return tex;
}

}  // namespace

std::vector<SpritePtr> ProceduralArt::Bodies() {
    constexpr int N = 64;  // every pattern repeats within the tile, so it wraps without a seam
    const Color32 white{255, 255, 255};
    std::vector<SpritePtr> out;
    // Wraps one pattern: makes a white tile, lets draw paint it, then appends the sprite, so the
    // order of the add calls is the order of the result. draw gets both the Painter and the
    // texture because some patterns are set pixel by pixel.
    auto add = [&](const char* name, auto draw) {
        TexturePtr tex = Make(std::string("body_") + name, N, N, white, TextureWrap::Repeat);
        Painter p(*tex);
        draw(p, *tex);
        out.push_back(Sprite::Whole(tex->name, tex));
    };
    add("redStripes", [&](Painter& p, Texture&) {
        p.Fill({235, 55, 55});
        for (int y = 0; y < N; y += 16) p.Rect(0, y, N, y + 8, white);
    });
    add("blueDots", [&](Painter& p, Texture&) {
        p.Fill({40, 110, 235});
        // Even rows have dots at x = 0 to 64, and the ones at 0 and 64 each show the half that the
        // other lacks across the seam. Odd rows start at 8, so their fifth dot, at 72, falls
        // outside the tile.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 5; ++col) {
                float x = col * 16.0f + (row % 2) * 8.0f, y = row * 16.0f + 8.0f;
                p.Disc(x, y, 4.5f, white);
            }
    });
    add("limeGradient", [&](Painter&, Texture& t) {
        for (int y = 0; y < N; ++y) {
            // v is 0 at y = 0, 1 at y = 32 and about 0.05 at y = 63, close to the row it wraps to.
            float v = std::sin(3.14159265f * y / N);  // up and back down: tiles vertically too
            Color32 c = Painter::Mix({110, 225, 60}, {255, 230, 40}, v);
            for (int x = 0; x < N; ++x) t.SetPixel(x, y, c);
        }
    });
    add("orangeDiagonals", [&](Painter&, Texture& t) {
        // Stripes are 8 pixels wide with a period of 16, which divides 64: x = 63 on row 0 is
        // purple and its neighbour across the seam, x = 0, is orange.
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) t.SetPixel(x, y, ((x + y) / 8) % 2 ? Color32{130, 60, 205} : Color32{255, 145, 30});
    });
    add("pinkChecks", [&](Painter&, Texture& t) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) t.SetPixel(x, y, ((x / 16) + (y / 16)) % 2 ? white : Color32{255, 95, 180});
    });
    add("cyanZigzag", [&](Painter&, Texture& t) {
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                // tri is 8 at x = 0, 0 at x = 8 and 7 at x = 15, so the next column carries on at
                // 8. Adding it to y bends level bands into a zigzag.
                int tri = std::abs((x % 16) - 8);  // 0..8 and back
                bool band = ((y + tri) / 8) % 2 == 0;
                t.SetPixel(x, y, band ? Color32{35, 205, 220} : Color32{20, 60, 150});
            }
    });
    add("sunsetBands", [&](Painter& p, Texture& t) {
        for (int y = 0; y < N; ++y) {
            // A full cosine period is flat at y = 0 as well as equal there, so the blend has no
            // crease at the seam.
            float v = 0.5f - 0.5f * std::cos(2 * 3.14159265f * y / N);
            Color32 c = Painter::Mix({150, 50, 200}, {255, 120, 50}, v);
            for (int x = 0; x < N; ++x) t.SetPixel(x, y, c);
        }
        // Drawn after the gradient, which sets every pixel and would wipe them out. Each is two
        // rows thick, such as rows 7 and 8.
        for (int k = 0; k < 4; ++k) p.Rect(0, k * 16 + 7, N, k * 16 + 9, {255, 235, 120});
    });
    return out;
}

// Builds a new texture on each call, sized for the shape asked for. An unknown name returns before
// any sprite is made.
SpritePtr ProceduralArt::UiSprite(std::string_view name) {
    // clear is white with zero alpha, so smoothing between it and a white shape does not bring in
    // a dark fringe.
    const Color32 white{255, 255, 255}, clear{255, 255, 255, 0};
    TexturePtr tex;
    std::string full = "ui_" + std::string(name);
    if (name == "white") {
        tex = Make(full, 4, 4, white, TextureWrap::Clamp);
    } else if (name == "circle") {
        tex = Make(full, 128, 128, clear, TextureWrap::Clamp);
        Painter(*tex).Disc(64, 64, 63, white);
    } else if (name == "ring") {
        tex = Make(full, 128, 128, clear, TextureWrap::Clamp);
        Painter(*tex).Ring(64, 64, 46, 62, white);
    } else if (name == "roundedRect") {
        tex = Make(full, 96, 96, clear, TextureWrap::Clamp);
        Painter(*tex).RoundedRect(0, 0, 96, 96, 24, white);
    } else if (name == "finger") {
        // A hand pointing up with its index finger (thumb out, the other fingers folded),
        // white with a dark outline: each part is drawn fat in the outline colour first.
        tex = Make(full, 96, 128, clear, TextureWrap::Clamp);
        Painter p(*tex);
        Color32 outline{40, 40, 50};
        // Draws the whole hand enlarged by grow on every side. Corner radii grow too, to keep the
        // border even, and the thumb's line width grows by twice as much because it counts both
        // sides. At grow 4 the palm reaches down to 0 and the fingertip up to 128, the full
        // texture height, so a thicker outline would be cut off.
        auto hand = [&](float grow, Color32 c) {
            p.RoundedRect(30 - grow, 50 - grow, 48 + grow, 124 + grow, 9 + grow, c);  // index finger
            p.RoundedRect(48 - grow, 48 - grow, 62 + grow, 80 + grow, 7 + grow, c);   // folded fingers
            p.RoundedRect(60 - grow, 44 - grow, 74 + grow, 74 + grow, 7 + grow, c);
            p.RoundedRect(72 - grow, 40 - grow, 86 + grow, 68 + grow, 7 + grow, c);
            p.Line({28, 40}, {10, 64}, 15 + 2 * grow, c);                             // thumb
            p.RoundedRect(24 - grow, 4 - grow, 86 + grow, 60 + grow, 18 + grow, c);   // palm
        };
        // The complete dark hand goes down before any white, otherwise the outline of one part
        // would cross the white of its neighbour.
        hand(4, outline);
        hand(0, white);
        p.Line({50, 58}, {60, 58}, 2, {200, 200, 210});
        p.Line({62, 54}, {72, 54}, 2, {200, 200, 210});
    } else if (name == "medal") {
        // Light grey so an image colour tints it gold, silver or bronze.
        tex = Make(full, 96, 96, clear, TextureWrap::Clamp);
        Painter p(*tex);
        p.Disc(48, 48, 46, {200, 200, 200});
        p.Disc(48, 48, 38, {240, 240, 240});
        p.Star(48, 47, 24, 10, 5, 0, white);
        // Straddles the edge of the inner disc at radius 38, one pixel to each side.
        p.Ring(48, 48, 37, 39, {180, 180, 180});
    } else if (name == "crown") {
        tex = Make(full, 64, 48, clear, TextureWrap::Clamp);
        Painter p(*tex);
        Color32 gold{255, 200, 40};
        p.Polygon({{6, 6}, {58, 6}, {62, 40}, {46, 22}, {32, 44}, {18, 22}, {2, 40}}, gold);
        p.Rect(6, 4, 58, 12, {225, 160, 20});
        p.Disc(32, 9, 3, {220, 40, 60});
        p.Disc(18, 9, 2.5f, {40, 120, 230});
        p.Disc(46, 9, 2.5f, {40, 120, 230});
    } else if (name == "bubble") {
        tex = Make(full, 96, 96, clear, TextureWrap::Clamp);
        Painter p(*tex);
        // The tail's upper corners lie inside the disc's radius of 40, so the two shapes join
        // without a gap.
        p.Polygon({{34, 22}, {52, 22}, {28, 2}}, white);
        p.Disc(48, 54, 40, white);
    } else if (name == "shadow") {
        tex = Make(full, 64, 64, Color32(0, 0, 0, 0), TextureWrap::Clamp);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 32.0f;
                // The alpha eases out to zero at the rim: halfway out a is 0.5625, an alpha of
                // about 113 against 200 at the centre. Without the d >= 1 case the square would
                // rise again in the corners, where d reaches about 1.39.
                float a = d >= 1 ? 0 : (1 - d * d) * (1 - d * d);
                tex->SetPixel(x, y, Color32(0, 0, 0, static_cast<uint8_t>(std::lround(a * 200))));
            }
    } else {
        return nullptr;
    }
    return Sprite::Whole(tex->name, tex);
}

void RegisterArt() {
    Resources::RegisterSprites("Textures/flags", ProceduralArt::Flags);
    Resources::RegisterSprites("Textures/bodies", ProceduralArt::Bodies);
    const std::pair<const char*, EmojiSet> emojis[] = {{"evil", EmojiSet::Evil}, {"tease", EmojiSet::Tease},
                                                       {"happy", EmojiSet::Happy}, {"hit", EmojiSet::Hit},
                                                       {"laugh", EmojiSet::Laugh}};
    // The lambda outlives the loop, so it takes its own copy of set. The init-capture is used
    // because a structured binding cannot be captured by plain name before C++20.
    for (auto [name, set] : emojis)
        Resources::RegisterSprites(std::string("Textures/emojis/") + name, [set = set] { return ProceduralArt::Emojis(set); });
    // Capturing the bare pointer is enough, since string literals last for the whole run.
    for (const char* name : {"circle", "ring", "roundedRect", "finger", "white", "medal", "crown", "bubble", "shadow"})
        Resources::RegisterSprite(std::string("Textures/ui/") + name, [name] { return ProceduralArt::UiSprite(name); });
}

}  // namespace content
