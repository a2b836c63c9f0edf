#pragma once

#include <SFML/Graphics/Color.hpp>

// A colour of four floats (0 none, 1 full) for blending without 8-bit rounding.
// Values outside 0..1 are kept until the conversion to sf::Color clamps them.
class FloatColor {
public:
    FloatColor() = default;
    FloatColor(sf::Color color);  // NOLINT: converts implicitly like the 8-bit colour it widens
    FloatColor(float r, float g, float b, float a);

    operator sf::Color() const;

    static FloatColor interpolate(const FloatColor& first, const FloatColor& second, float t);

    FloatColor& operator+=(const FloatColor& other);
    FloatColor& operator-=(const FloatColor& other);
    FloatColor& operator*=(const FloatColor& other);
    FloatColor& operator*=(float factor);
    FloatColor& operator/=(float divisor);

    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;
};

FloatColor operator+(FloatColor left, const FloatColor& right);
FloatColor operator-(FloatColor left, const FloatColor& right);
FloatColor operator*(FloatColor left, const FloatColor& right);
FloatColor operator*(FloatColor color, float factor);
FloatColor operator/(FloatColor color, float divisor);
