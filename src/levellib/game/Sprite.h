// An image holder kept for the front end: the library loads and draws nothing, so a sprite is a
// plain record of its image name and display values. The name is interned: every sprite of one
// image shares its one stored copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class Sprite {
public:
    // Written out so that a new sprite takes only its members' values, without a zero fill first.
    Sprite() noexcept {}

    // A new sprite with alpha 1, no fixed depth, flip off and auto-flip on. Draws nothing.
    static Ref<Sprite> New(std::u16string_view imageName);
    // The same for a name written in the code: the literal lives as long as the program, so the
    // sprite keeps it without a look-up.
    template <std::size_t N>
    static Ref<Sprite> New(const char16_t (&literal)[N]) {
        return WithStoredName(std::u16string_view(literal, N - 1));
    }
    // A new sprite with a fixed depth.
    static Ref<Sprite> NewAtDepth(std::u16string_view imageName, float depth);

    void SetDepth(float value) {
        depthFlag = true;
        depth = value;
    }

    std::u16string_view imageName;
    float alpha = 1.0f;
    float targetAlpha = 1.0f;
    bool depthFlag = false;
    float depth = 0.0f;
    float depthOffset = 0.0f;
    bool flip = false;
    bool autoFlip = true;
    int32_t flipOffset = 0;
    int32_t scale = 1;
    float tweenXFrom = 0.0f;
    float tweenXTo = 0.0f;
    float tweenYFrom = 0.0f;
    float tweenYTo = 0.0f;
    int32_t fadeFrames = 0;
    int32_t fadeCounter = 0;
    float fadeStartAlpha = 0.0f;
    float fadeTargetAlpha = 0.0f;
    uint8_t flags = 0;

    // Front-end members that answer their zero value and change nothing.
    void SetCutoffY(int32_t) {}
    void SetScale(float) {}
    void SetHandle(int32_t, int32_t) {}
    int32_t Width() const { return 0; }
    int32_t Height() const { return 0; }
    void DiscardTempImage() {}
    int32_t GetFrame() const { return 0; }
    int32_t GetNumFrames() const { return 0; }
    void SkipNextDraw() {}

private:
    static Ref<Sprite> WithStoredName(std::u16string_view storedName);
};

}  // namespace ossar
