// A text image kept for the front end: it stores its look, but nothing draws it and its text
// is never laid out, so its line lists stay empty.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class TextSprite {
public:
    static constexpr uint32_t kWhite = 0xffffffffu;
    static constexpr uint32_t kBlack = 0xff000000u;

    // Stores the eight values, then folds a scale divisible by 3 (else by 2) into the font
    // multiple.
    TextSprite& New(int32_t fontValue, float scaleValue, uint32_t colourValue, int32_t depthValue,
                    bool shadowValue, uint32_t shadowColourValue, int32_t a, int32_t b);
    // The shorter forms store what they are given and leave the scale as it is.
    TextSprite& New(int32_t fontValue, float scaleValue, uint32_t colourValue, int32_t depthValue);
    TextSprite& New(int32_t fontValue, float scaleValue);
    TextSprite& New(int32_t fontValue);
    TextSprite& New() { return *this; }

    // Writes the value into every line entry (there are none in the library).
    void SetLineFlag(int32_t value);

    void Init() {}
    void Discard() {}
    void SetText(const String&, bool) {}

    struct Line {
        int32_t flag = 0;
    };

    String text;
    int32_t font = 0;
    float scale = 1.0f;
    uint32_t colour = kWhite;
    int32_t depth = 10000;
    bool shadow = true;
    uint32_t shadowColour = kBlack;
    int32_t valueA = 1;
    int32_t valueB = 1;
    int32_t fontMultiple = 1;
    std::vector<Line> lines;
    std::vector<Line> shadowLines;
};

}  // namespace ossar
