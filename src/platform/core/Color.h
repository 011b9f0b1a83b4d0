/*
 * Holds colours in two forms, floats for arithmetic and bytes for compact storage, both opaque
 * white by default. Float channels run from 0 to 1 in the named colours but are not clamped, so
 * scaling may take them beyond.
 */
#pragma once
#include <cstdint>

namespace platform {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    // From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float a = 1.0f) {
        // 0xFF8000 gives red 1, green 128 / 255, about 0.502, and blue 0; alpha comes only from
        // the second argument.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    static Color Lerp(Color x, Color y, float t) {
        // Clamped so that a t outside 0 to 1 yields an end colour instead of overshooting.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Alpha is left out, so scaling changes brightness but not opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a}; }
    // Compares floats exactly, so a computed colour may differ from a literal that looks the same.
    constexpr bool operator==(const Color&) const = default;
};

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
};

}  // namespace platform
