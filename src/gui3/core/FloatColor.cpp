/*
 * Widens 8-bit colours to floats, does arithmetic on them channel by channel, and narrows the
 * result back. Alpha takes part in every operation just like red, green and blue. The compound
 * operators do the work; the free operators and interpolate() are built on them.
 */
#include "gui3/core/FloatColor.h"

#include "gui3/core/ColorChannel.h"

FloatColor::FloatColor(sf::Color color)
    : r(color.r / 255.f), g(color.g / 255.f), b(color.b / 255.f), a(color.a / 255.f) {}

FloatColor::FloatColor(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}

FloatColor::operator sf::Color() const {
    // Arithmetic can leave the 0..1 range: a channel of 1.2 scales to 306, which must be clamped
    // to fit 8 bits.
    return {gui3::clampedChannel(r * 255.f), gui3::clampedChannel(g * 255.f), gui3::clampedChannel(b * 255.f),
            gui3::clampedChannel(a * 255.f)};
}

// Gives first at t = 0 and second at t = 1. t is not limited, so channels 0.2 and 0.6 with t = 2
// give 1.0.
FloatColor FloatColor::interpolate(const FloatColor& first, const FloatColor& second, float t) {
    return first * (1.f - t) + second * t;
}

FloatColor& FloatColor::operator+=(const FloatColor& other) {
    r += other.r;
    g += other.g;
    b += other.b;
    a += other.a;
    return *this;
}

FloatColor& FloatColor::operator-=(const FloatColor& other) {
    r -= other.r;
    g -= other.g;
    b -= other.b;
    a -= other.a;
    return *this;
}

// Tints one colour by another: a channel of 1 in other leaves this one unchanged, 0 clears it.
FloatColor& FloatColor::operator*=(const FloatColor& other) {
    r *= other.r;
    g *= other.g;
    b *= other.b;
    a *= other.a;
    return *this;
}

FloatColor& FloatColor::operator*=(float factor) {
    r *= factor;
    g *= factor;
    b *= factor;
    a *= factor;
    return *this;
}

FloatColor& FloatColor::operator/=(float divisor) {
    r /= divisor;
    g /= divisor;
    b /= divisor;
    a /= divisor;
    return *this;
}

// The left operand is taken by value, so the compound operator changes a copy and the caller's
// colour stays as it was.
FloatColor operator+(FloatColor left, const FloatColor& right) { return left += right; }
FloatColor operator-(FloatColor left, const FloatColor& right) { return left -= right; }
FloatColor operator*(FloatColor left, const FloatColor& right) { return left *= right; }
FloatColor operator*(FloatColor color, float factor) { return color *= factor; }
FloatColor operator/(FloatColor color, float divisor) { return color /= divisor; }
