#pragma once
// Draws simple anti-aliased shapes into a texture: what the procedural flags, emojis, body
// patterns and UI sprites are made of. Coordinates are pixels with y up (row 0 at the bottom),
// like the texture itself.
#include <functional>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/visual/Texture.h"

namespace platform {

class Painter {
public:
    explicit Painter(Texture& texture) : t_(texture) {}

    void Fill(Color32 c);
    // Pixel-exact rectangle [x0, x1) x [y0, y1).
    void Rect(int x0, int y0, int x1, int y1, Color32 c);
    // Equal bands from top to bottom / left to right.
    void HorizontalBands(const std::vector<Color32>& colors);
    void VerticalBands(const std::vector<Color32>& colors);

    // Shapes blend over what is there, edges anti-aliased by 4x4 sub-samples.
    void Shape(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside, Color32 c);
    void Disc(float cx, float cy, float r, Color32 c);
    void Ellipse(float cx, float cy, float rx, float ry, Color32 c);
    void Ring(float cx, float cy, float inner, float outer, Color32 c);
    // Part of a ring between two angles (degrees, counter-clockwise from +x).
    void Arc(float cx, float cy, float radius, float thickness, float fromDeg, float toDeg, Color32 c);
    void Line(Vector2 a, Vector2 b, float width, Color32 c);  // round caps
    void Polygon(const std::vector<Vector2>& points, Color32 c);
    void Star(float cx, float cy, float outer, float inner, int points, float rotationDeg, Color32 c);
    void RoundedRect(float x0, float y0, float x1, float y1, float radius, Color32 c);
    void Heart(float cx, float cy, float size, Color32 c);

    static Color32 Mix(Color32 a, Color32 b, float t);

private:
    void Blend(int x, int y, Color32 c, float coverage);
    Texture& t_;
};

}  // namespace platform
