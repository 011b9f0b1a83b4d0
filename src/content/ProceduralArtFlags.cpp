/*
 * Paints the flags, each as a small texture wrapped in a sprite. Definitions gives a fixed list of
 * names and drawing functions, and Flags runs them in order, adding the dark edge after each
 * design. A flag's place in that list is its index in the result, and ProceduralArt::defaultFlag
 * relies on it, so an entry inserted before the chequered one would change the default.
 * Coordinates have y pointing up, so the top of a flag is at H.
 */
#include <cmath>
#include <functional>
#include <string>

#include "platform/services/Painter.h"
#include "content/ProceduralArt.h"

namespace content {

using namespace platform;
namespace {

// Some designs derive their positions from W and H while others use plain numbers meant for 64 by
// 44, so a new size needs each design checked.
constexpr int W = ProceduralArt::flagWidth;
constexpr int H = ProceduralArt::flagHeight;
const Color32 white{255, 255, 255};

// A cross whose vertical bar starts at `x` (from the left) and whose horizontal bar starts at
// `y` (from the top), both `width` thick.
void NordicCross(Painter& p, int x, int y, int width, Color32 c) {
    // y is turned over because the canvas counts from the bottom. For sweden, y = 17 and width = 9
    // give rows 18 to 27 of 44, leaving 17 rows above and 18 below.
    p.Rect(x, 0, x + width, H, c);
    p.Rect(0, H - y - width, W, H - y, c);
}

// A thin dark edge on every flag, so a white field still reads as a flag over a white road
// or a light panel, wherever the picture is shown.
void Frame(Painter& p) {
    // Covers the outer two pixels of whatever is already drawn, so it has to come last, and a
    // design has 60 by 40 pixels left to show in.
    const Color32 edge{38, 46, 58};
    constexpr int t = 2;
    p.Rect(0, 0, W, t, edge);
    p.Rect(0, H - t, W, H, edge);
    p.Rect(0, 0, t, H, edge);
    p.Rect(W - t, 0, W, H, edge);
}

struct FlagDef {
    const char* name;
    std::function<void(Painter&)> draw;
};

// Builds the whole list anew on each call.
std::vector<FlagDef> Definitions() {
    return {
        {"france", [](Painter& p) { p.VerticalBands({{0, 35, 149}, white, {237, 41, 57}}); }},
        {"germany", [](Painter& p) { p.HorizontalBands({{0, 0, 0}, {221, 0, 0}, {255, 206, 0}}); }},
        {"italy", [](Painter& p) { p.VerticalBands({{0, 146, 70}, white, {206, 43, 55}}); }},
        {"spain", [](Painter& p) { p.HorizontalBands({{170, 21, 27}, {241, 191, 0}, {241, 191, 0}, {170, 21, 27}}); }},
        {"sweden", [](Painter& p) { p.Fill({0, 106, 167}); NordicCross(p, 20, 17, 9, {254, 204, 0}); }},
        {"japan", [](Painter& p) { p.Fill(white); p.Disc(W / 2.0f, H / 2.0f, H * 0.3f, {188, 0, 45}); }},
        {"brazil",
         [](Painter& p) {
             p.Fill({0, 156, 59});
             p.Polygon({{6, H / 2.0f}, {W / 2.0f, H - 5.0f}, {W - 6.0f, H / 2.0f}, {W / 2.0f, 5}}, {255, 223, 0});
             p.Disc(W / 2.0f, H / 2.0f, 10.5f, {0, 39, 118});
             // The circle's centre is 14 pixels below the flag's, so only a shallow piece near its
             // top is drawn, and it reads as a curved band across the disc.
             p.Arc(W / 2.0f + 3, H / 2.0f - 14, 16, 2.2f, 75, 140, white);
         }},
        {"netherlands", [](Painter& p) { p.HorizontalBands({{174, 28, 40}, white, {33, 70, 139}}); }},
        {"ireland", [](Painter& p) { p.VerticalBands({{22, 155, 98}, white, {255, 136, 62}}); }},
        {"belgium", [](Painter& p) { p.VerticalBands({{0, 0, 0}, {253, 218, 36}, {239, 51, 64}}); }},
        {"norway",
         [](Painter& p) {
             p.Fill({186, 12, 47});
             // The wide white cross goes first. The blue one starts three pixels further in and is
             // six narrower, 6 against 12, so a white border of three pixels stays on both sides
             // of each bar.
             NordicCross(p, 17, 16, 12, white);
             NordicCross(p, 20, 19, 6, {0, 32, 91});
         }},
        {"finland", [](Painter& p) { p.Fill(white); NordicCross(p, 18, 16, 11, {0, 47, 108}); }},
        {"denmark", [](Painter& p) { p.Fill({198, 12, 48}); NordicCross(p, 20, 18, 7, white); }},
        {"switzerland",
         [](Painter& p) {
             p.Fill({218, 41, 28});
             // Two bars, each 28 long and 8 thick, cross at the flag's centre.
             p.Rect(W / 2 - 4, H / 2 - 14, W / 2 + 4, H / 2 + 14, white);
             p.Rect(W / 2 - 14, H / 2 - 4, W / 2 + 14, H / 2 + 4, white);
         }},
        {"poland", [](Painter& p) { p.HorizontalBands({white, {220, 20, 60}}); }},
        {"austria", [](Painter& p) { p.HorizontalBands({{200, 16, 46}, white, {200, 16, 46}}); }},
        {"russia", [](Painter& p) { p.HorizontalBands({white, {0, 57, 166}, {213, 43, 30}}); }},
        {"ukraine", [](Painter& p) { p.HorizontalBands({{0, 87, 183}, {255, 215, 0}}); }},
        {"canada",
         [](Painter& p) {
             Color32 red{216, 31, 42};
             p.Fill(white);
             // W / 4 is 16, so the red bands take 16 pixels each and leave 32 white in the middle.
             p.Rect(0, 0, W / 4, H, red);
             p.Rect(W - W / 4, 0, W, H, red);
             p.Star(W / 2.0f, H / 2.0f + 2, 13, 6, 7, 0, red);  // a crude leaf
             // The stem runs from y = 8 to 18, up into the leaf.
             p.Rect(W / 2 - 1, H / 2 - 14, W / 2 + 1, H / 2 - 4, red);
         }},
        {"usa",
         [](Painter& p) {
             for (int i = 0; i < 13; ++i) {
                 // 44 rows do not divide by 13, so both edges come from the stripe number. One
                 // stripe's bottom is the next one's top, which leaves no gap, and heights vary
                 // between 3 and 4: the first three stripes end at 41, 38 and 34. The last ends
                 // exactly at 0.
                 int top = H - H * i / 13, bottom = H - H * (i + 1) / 13;
                 p.Rect(0, bottom, W, top, i % 2 == 0 ? Color32{178, 34, 52} : white);
             }
             // The same formula as the bottom of the seventh stripe, giving 21, so the canton ends
             // exactly on a stripe edge.
             int cantonBottom = H - H * 7 / 13;
             p.Rect(0, cantonBottom, W * 2 / 5, H, {60, 59, 110});
             // Odd rows shift by half the column spacing, which staggers the dots.
             for (int row = 0; row < 4; ++row)
                 for (int col = 0; col < 5; ++col)
                     p.Disc(3.0f + col * 5.0f + (row % 2) * 2.5f, cantonBottom + 2.5f + row * 5.0f, 1.1f, white);
         }},
        // Entry 20, the flag everyone starts with: the chequered flag of the race itself.
        {"chequered",
         [](Painter& p) {
             for (int y = 0; y < H; ++y)
                 for (int x = 0; x < W; ++x) {
                     // Multiplying before dividing spreads the remainder: columns are 8 pixels
                     // wide, and the five rows start at y = 0, 9, 18, 27 and 36, so the last is 8
                     // high and the others 9.
                     bool dark = ((x * 8 / W) + (y * 5 / H)) % 2 == 0;
                     p.Rect(x, y, x + 1, y + 1, dark ? Color32{25, 25, 30} : Color32{245, 245, 245});
                 }
         }},
        {"india",
         [](Painter& p) {
             p.HorizontalBands({{255, 153, 51}, white, {19, 136, 8}});
             Color32 navy{0, 0, 128};
             float cx = W / 2.0f, cy = H / 2.0f;
             p.Ring(cx, cy, 5.0f, 6.3f, navy);
             for (int k = 0; k < 12; ++k) {
                 float a = k * 3.14159265f / 6;
                 // Twelve spokes, 30 degrees apart. Their length of 5.2 goes just past the ring's
                 // inner radius of 5, so they meet it without a gap.
                 p.Line({cx, cy}, {cx + 5.2f * std::cos(a), cy + 5.2f * std::sin(a)}, 0.8f, navy);
             }
         }},
        {"greece",
         [](Painter& p) {
             Color32 blue{13, 94, 175};
             for (int i = 0; i < 9; ++i) {
                 // Edges are shared between neighbours as in the usa stripes. Nine is odd, so both
                 // the top and the bottom stripe are blue.
                 int top = H - H * i / 9, bottom = H - H * (i + 1) / 9;
                 p.Rect(0, bottom, W, top, i % 2 == 0 ? blue : white);
             }
             // Gives 20, the bottom edge of the fifth stripe. The canton is 24 pixels in both
             // directions, a square.
             int cantonBottom = H - H * 5 / 9;
             p.Rect(0, cantonBottom, H * 5 / 9, H, blue);
             int size = H * 5 / 9, bar = H / 9;
             // Adding bar to the left edge, rather than halving it on both sides, keeps the
             // thickness exact even if bar is odd. Here the bar runs from x = 10 to 14.
             p.Rect(size / 2 - bar / 2, cantonBottom, size / 2 - bar / 2 + bar, H, white);
             p.Rect(0, cantonBottom + size / 2 - bar / 2, size, cantonBottom + size / 2 - bar / 2 + bar, white);
         }},
        {"mexico",
         [](Painter& p) {
             p.VerticalBands({{0, 104, 71}, white, {206, 17, 38}});
             p.Disc(W / 2.0f, H / 2.0f, 6, {150, 100, 45});
             p.Arc(W / 2.0f, H / 2.0f, 7.5f, 1.6f, 200, 340, {0, 104, 71});
         }},
        {"argentina",
         [](Painter& p) {
             p.HorizontalBands({{116, 172, 223}, white, {116, 172, 223}});
             p.Star(W / 2.0f, H / 2.0f, 7, 4.5f, 12, 0, {246, 180, 14});
             p.Disc(W / 2.0f, H / 2.0f, 3.8f, {246, 180, 14});
         }},
        {"korea",
         [](Painter& p) {
             p.Fill(white);
             float cx = W / 2.0f, cy = H / 2.0f, r = 10;
             Color32 red{205, 46, 58}, blue{0, 71, 160}, black{20, 20, 20};
             p.Disc(cx, cy, r, blue);
             // Turns the upper half of the blue disc red. The two half-size discs that follow must
             // come after it: the red one on the left dips below the middle and the blue one on
             // the right rises above it, bending the straight border into an S.
             p.Shape(cx - r, cy, cx + r, cy + r, [=](float x, float y) { return y >= cy && std::hypot(x - cx, y - cy) <= r; }, red);
             p.Disc(cx - r / 2, cy, r / 2, red);
             p.Disc(cx + r / 2, cy, r / 2, blue);
             for (int k = 0; k < 3; ++k) {  // the four trigrams, crudely
                 // Each step moves the bars by 2.6 in both x and y, at right angles to their own
                 // direction, so every corner gets three parallel bars about 3.7 pixels apart. W -
                 // x mirrors the left corners to the right.
                 float o = k * 2.6f;
                 p.Line({8 + o, 36 - o}, {13 + o, 41 - o}, 1.6f, black);
                 p.Line({W - 8 - o, 36 - o}, {W - 13 - o, 41 - o}, 1.6f, black);
                 p.Line({8 + o, 8 + o}, {13 + o, 3 + o}, 1.6f, black);
                 p.Line({W - 8 - o, 8 + o}, {W - 13 - o, 3 + o}, 1.6f, black);
             }
         }},
        {"turkey",
         [](Painter& p) {
             Color32 red{227, 10, 23};
             p.Fill(red);
             p.Disc(25, H / 2.0f, 11, white);
             // The red disc bites the crescent out of the white one. The crescent is five pixels
             // thick on the left, from x = 14 to 19, and open on the right, where red reaches 37
             // and white only 36. The star comes last because it overlaps the red disc.
             p.Disc(28, H / 2.0f, 9, red);
             p.Star(39, H / 2.0f, 5.5f, 2.3f, 5, 18, white);
         }},
        {"china",
         [](Painter& p) {
             Color32 yellow{255, 222, 0};
             p.Fill({238, 28, 37});
             p.Star(11, H - 11.0f, 7, 2.8f, 5, 0, yellow);
             // The heights 40, 36, 30 and 26 lie evenly around 33, the centre of the large star,
             // so the small ones form an arc beside it.
             const float small[4][2] = {{21, H - 4.0f}, {25, H - 8.0f}, {25, H - 14.0f}, {21, H - 18.0f}};
             for (const auto& s : small) p.Star(s[0], s[1], 2.2f, 0.9f, 5, 20, yellow);
         }},
    };
}

}  // namespace

std::vector<SpritePtr> ProceduralArt::Flags() {
    std::vector<SpritePtr> flags;
    for (const FlagDef& def : Definitions()) {
        // No fill colour is given here, so each definition paints its whole field itself.
        auto tex = std::make_shared<Texture>(std::string("flag_") + def.name, W, H);
        tex->wrap = TextureWrap::Clamp;
        Painter painter(*tex);
        def.draw(painter);
        Frame(painter);
        flags.push_back(Sprite::Whole(tex->name, tex));
    }
    return flags;
}

}  // namespace content
