/*
 * The shorter New forms build on one another, so the eight-value form gets font, scale, colour and
 * depth through that chain before it adds the shadow values and adjusts the scale.
 */
#include "levellib/game/TextSprite.h"

#include <cmath>

namespace ossar {

TextSprite& TextSprite::New(int32_t fontValue, float scaleValue, uint32_t colourValue, int32_t depthValue,
                            bool shadowValue, uint32_t shadowColourValue, int32_t a, int32_t b) {
    New(fontValue, scaleValue, colourValue, depthValue);
    shadow = shadowValue;
    shadowColour = shadowColourValue;
    valueA = a;
    valueB = b;
    // Three is tested before two, so a scale of 6 becomes multiple 3 and scale 2, while 4 becomes
    // multiple 2 and scale 2. A scale of 2.5 passes neither test and leaves fontMultiple as it
    // was.
    if (std::fmod(scale, 3.0f) == 0.0f) {
        fontMultiple = 3;
        scale /= 3.0f;
    } else if (std::fmod(scale, 2.0f) == 0.0f) {
        fontMultiple = 2;
        scale /= 2.0f;
    }
    return *this;
}

TextSprite& TextSprite::New(int32_t fontValue, float scaleValue, uint32_t colourValue, int32_t depthValue) {
    New(fontValue, scaleValue);
    colour = colourValue;
    depth = depthValue;
    return *this;
}

TextSprite& TextSprite::New(int32_t fontValue, float scaleValue) {
    font = fontValue;
    scale = scaleValue;
    return *this;
}

TextSprite& TextSprite::New(int32_t fontValue) {
    font = fontValue;
    return *this;
}

void TextSprite::SetLineFlag(int32_t value) {
    for (Line& line : lines) line.flag = value;
    for (Line& line : shadowLines) line.flag = value;
}

}  // namespace ossar
