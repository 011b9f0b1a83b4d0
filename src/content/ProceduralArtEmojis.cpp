/*
 * Builds the emoji sprites of one set from small drawing helpers. Definitions pairs each face's
 * name with a function that paints it, and Emojis runs those functions in turn, each on its own
 * transparent texture. The helpers share one 64-pixel canvas with y pointing up and the face
 * centred on (C, C). Later shapes cover earlier ones, so a face comes before its features, and
 * what should sit behind it comes first.
 */
#include <functional>
#include <string>

#include "platform/services/Painter.h"
#include "content/ProceduralArt.h"

namespace content {

using namespace platform;
namespace {

// Many helper coordinates are plain numbers for a 64-pixel canvas. Only those built on C or S
// follow a change of emojiSize, so resizing needs the others scaled as well.
constexpr int S = ProceduralArt::emojiSize;
constexpr float C = S / 2.0f;
const Color32 ink{70, 40, 25};
const Color32 mouthRed{150, 35, 45};
const Color32 tongue{240, 105, 125};
const Color32 tearBlue{95, 185, 255};
const Color32 white{255, 255, 255};

// Stacks a darker disc, the base colour and an offset highlight. The radii 29.5 and 27.5 leave a
// rim two pixels wide and 2.5 clear pixels to the texture's edge.
void Face(Painter& p, Color32 base = {255, 200, 50}) {
    Color32 light = Painter::Mix(base, white, 0.35f), rim = Painter::Mix(base, {120, 60, 10}, 0.45f);
    p.Disc(C, C, 29.5f, rim);
    p.Disc(C, C, 27.5f, base);
    p.Disc(C - 5, C + 6, 17, Color32(light.r, light.g, light.b, 110));  // a soft highlight
}

// Eyes sit 10 pixels either side of the centre line, at x = 22 and 42. Both glints shift the same
// way, right and up, rather than mirroring, as if lit from one side.
void OpenEyes(Painter& p) {
    p.Ellipse(22, 38, 3.8f, 5.8f, ink);
    p.Ellipse(42, 38, 3.8f, 5.8f, ink);
    p.Disc(23, 40, 1.3f, white);
    p.Disc(43, 40, 1.3f, white);
}
void ClosedHappyEyes(Painter& p) {  // ^ ^
    // Arc angles are in degrees, anticlockwise from the right, so 25 to 155 is the top of a
    // circle, an arch. The same shape from 200 to 340 sags instead.
    p.Arc(22, 35, 5, 3, 25, 155, ink);
    p.Arc(42, 35, 5, 3, 25, 155, ink);
}
void SquintEyes(Painter& p) {  // > <
    p.Line({16, 43}, {25, 38}, 3, ink);
    p.Line({25, 38}, {16, 33}, 3, ink);
    p.Line({48, 43}, {39, 38}, 3, ink);
    p.Line({39, 38}, {48, 33}, 3, ink);
}
// The lower part of a circle: the ends sit near y = 24 and the middle dips to 16.
void Smile(Painter& p) { p.Arc(C, 30, 14, 4, 205, 335, ink); }
// The upper part of a circle centred low on the face, so the middle peaks at y = 24 and the ends
// drop to about 19.7.
void Frown(Painter& p) { p.Arc(C, 12, 12, 4, 40, 140, ink); }
void Grin(Painter& p, bool withTongue = true) {
    // The lower half of a disc of radius 15.5 around (C, 28), cut flat at the top. The box passed
    // to Shape is slightly larger, so it does not clip the curve.
    p.Shape(C - 16, 12, C + 16, 29, [](float x, float y) { return y <= 28 && (x - C) * (x - C) + (y - 28) * (y - 28) <= 15.5f * 15.5f; }, mouthRed);
    // The teeth use the same circle with radius 15, which makes their ends follow the mouth's
    // curve half a pixel inside it.
    p.Shape(C - 15, 23, C + 15, 28, [](float x, float y) { return y >= 23.5f && y <= 28 && (x - C) * (x - C) + (y - 28) * (y - 28) <= 15 * 15; }, white);
    // Spans y = 13 to 21, staying below the teeth, which end at 23.5.
    if (withTongue) p.Ellipse(C, 17, 7, 4, tongue);
}
// The inner ends are five pixels lower than the outer ones, and that slant towards the nose gives
// the scowl.
void AngryBrows(Painter& p) {
    p.Line({14, 50}, {27, 45}, 3.5f, ink);
    p.Line({50, 50}, {37, 45}, 3.5f, ink);
}
void Tears(Painter& p) {
    // side mirrors one drop to x = 12 and x = 52. The triangle's base at 28 lies inside the disc,
    // whose top is at 30, so they merge into a single drop.
    for (float side : {-1.0f, 1.0f}) {
        float x = C + side * 20;
        p.Polygon({{x - 3.5f, 28}, {x + 3.5f, 28}, {x, 36}}, tearBlue);
        p.Disc(x, 26, 4, tearBlue);
    }
}
void TongueOut(Painter& p) {
    p.Line({C - 11, 25}, {C + 11, 25}, 3.5f, ink);
    // The top of the tongue, at 25.5, overlaps the mouth line at 25, so it hangs from the mouth.
    // The groove is drawn after it to stay visible.
    p.Ellipse(C + 2, 18, 6.5f, 7.5f, tongue);
    p.Line({C + 2, 22}, {C + 2, 14}, 1.2f, mouthRed);
}
void XEyes(Painter& p) {
    for (float x : {22.0f, 42.0f}) {
        p.Line({x - 4, 42}, {x + 4, 34}, 3, ink);
        p.Line({x - 4, 34}, {x + 4, 42}, 3, ink);
    }
}

struct EmojiDef {
    const char* name;
    std::function<void(Painter&)> draw;
};

// Lists the faces of a set in the order their sprites will have. The lambdas capture nothing and
// draw only on the Painter they are given.
std::vector<EmojiDef> Definitions(EmojiSet set) {
    switch (set) {
        case EmojiSet::Evil:
            return {
                {"devil", [](Painter& p) {
                     Color32 purple{150, 85, 205};
                     // Horns go down before Face, whose disc hides their two inner corners. The
                     // tip at (8, 62) is about 38 pixels from the centre, well outside the rim, so
                     // it shows.
                     p.Polygon({{10, 44}, {20, 56}, {8, 62}}, Painter::Mix(purple, {60, 20, 90}, 0.3f));
                     p.Polygon({{54, 44}, {44, 56}, {56, 62}}, Painter::Mix(purple, {60, 20, 90}, 0.3f));
                     Face(p, purple);
                     AngryBrows(p);
                     OpenEyes(p);
                     Grin(p, false);
                 }},
                {"angry", [](Painter& p) {
                     Face(p, {240, 95, 60});
                     AngryBrows(p);
                     OpenEyes(p);
                     Frown(p);
                 }},
                {"scheming", [](Painter& p) {
                     Face(p);
                     AngryBrows(p);
                     // Three pixels half-height instead of the usual 5.8 narrows the eyes.
                     p.Ellipse(22, 38, 4, 3, ink);
                     p.Ellipse(42, 38, 4, 3, ink);
                     Grin(p, false);
                 }},
            };
        case EmojiSet::Tease:
            return {
                {"tongue", [](Painter& p) { Face(p); OpenEyes(p); TongueOut(p); }},
                {"wink", [](Painter& p) {
                     Face(p);
                     p.Ellipse(22, 38, 3.8f, 5.8f, ink);
                     p.Arc(42, 40, 5, 3, 200, 340, ink);
                     TongueOut(p);
                 }},
                {"smirk", [](Painter& p) {
                     Face(p);
                     p.Line({16, 38}, {27, 38}, 3, ink);
                     p.Line({37, 38}, {48, 38}, 3, ink);
                     // The uneven angles tilt the mouth: its left end is at about y = 22.3 and its
                     // right end at 25, so one corner is raised.
                     p.Arc(38, 30, 10, 3.5f, 230, 330, ink);
                 }},
            };
        case EmojiSet::Happy:
            return {
                {"grin", [](Painter& p) { Face(p); ClosedHappyEyes(p); Grin(p); }},
                {"stars", [](Painter& p) {
                     Face(p);
                     p.Star(22, 39, 8, 3.5f, 5, 0, {235, 80, 40});
                     p.Star(42, 39, 8, 3.5f, 5, 0, {235, 80, 40});
                     Grin(p);
                 }},
                {"love", [](Painter& p) {
                     Face(p);
                     p.Heart(22, 39, 15, {230, 40, 60});
                     p.Heart(42, 39, 15, {230, 40, 60});
                     Smile(p);
                 }},
                {"cool", [](Painter& p) {
                     Face(p);
                     Color32 glass{30, 30, 40};
                     p.RoundedRect(11, 33, 30, 45, 4, glass);
                     p.RoundedRect(34, 33, 53, 45, 4, glass);
                     // The bridge runs from 28 to 36, overlapping each lens by two pixels across
                     // the gap between 30 and 34.
                     p.Line({28, 42}, {36, 42}, 2, glass);
                     p.Line({14, 42}, {20, 42}, 1.5f, {120, 120, 140});
                     Smile(p);
                 }},
            };
        case EmojiSet::Hit:
            return {
                {"dizzy", [](Painter& p) { Face(p); XEyes(p); p.Ellipse(C, 20, 6, 7.5f, mouthRed); }},
                {"crying", [](Painter& p) {
                     Face(p);
                     p.Arc(22, 39, 5, 3, 200, 340, ink);
                     p.Arc(42, 39, 5, 3, 200, 340, ink);
                     Tears(p);
                     Frown(p);
                 }},
                {"ouch", [](Painter& p) {
                     Face(p);
                     SquintEyes(p);
                     Frown(p);
                     // Both strokes share the midpoint (48, 50), so the second crosses the plaster
                     // at its centre.
                     p.Line({40, 56}, {56, 44}, 6, {245, 225, 190});  // a plaster
                     p.Line({46, 54}, {50, 46}, 1.2f, {200, 170, 130});
                 }},
            };
        case EmojiSet::Laugh:
            return {
                {"tearsOfJoy", [](Painter& p) { Face(p); ClosedHappyEyes(p); Tears(p); Grin(p); }},
                {"squint", [](Painter& p) { Face(p); SquintEyes(p); Grin(p); }},
                {"giggle", [](Painter& p) {
                     Face(p);
                     ClosedHappyEyes(p);
                     Grin(p, false);
                     p.Polygon({{52, 44}, {56, 52}, {48, 50}}, tearBlue);  // a sweat drop
                     p.Disc(52, 47, 3, tearBlue);
                 }},
            };
    }
    // Every enumerator returns above, so this is reached only by a value outside the enum, and
    // Emojis then returns an empty list.
    return {};
}

const char* SetName(EmojiSet set) {
    switch (set) {
        case EmojiSet::Evil: return "evil";
        case EmojiSet::Tease: return "tease";
        case EmojiSet::Happy: return "happy";
        case EmojiSet::Hit: return "hit";
        case EmojiSet::Laugh: return "laugh";
    }
    return "emoji";
}

}  // namespace

std::vector<SpritePtr> ProceduralArt::Emojis(EmojiSet set) {
    std::vector<SpritePtr> out;
    // The temporary list lives until the loop ends, so def stays valid throughout.
    for (const EmojiDef& def : Definitions(set)) {
        // The set is part of the name, as in "emoji_evil_devil", which keeps equal face names in
        // different sets apart. The texture starts transparent, so the corners around the face
        // stay clear.
        auto tex = std::make_shared<Texture>(std::string("emoji_") + SetName(set) + "_" + def.name, S, S, Color32(0, 0, 0, 0));
        tex->wrap = TextureWrap::Clamp;
        Painter painter(*tex);
        def.draw(painter);
        out.push_back(Sprite::Whole(tex->name, tex));
    }
    return out;
}

}  // namespace content
