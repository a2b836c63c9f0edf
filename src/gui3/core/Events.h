#pragma once

#include <SFML/System/Vector2.hpp>
#include <cstdint>

#include "gui3/core/Key.h"

namespace gui3 {

// Input and state records passed by value through the widget tree. Each type is one
// bit, so callbacks filter them with a mask.
struct MouseEvent {
    enum Type : std::uint32_t {
        Click = 1,
        Press = 2,
        Release = 4,
        Move = 8,
        Enter = 16,
        Leave = 32,
        WheelHorizontal = 64,
        WheelVertical = 128,
    };
    enum Button : std::uint32_t { Left = 0, Right = 1, Middle = 2, XButton1 = 3, XButton2 = 4, Other = 5 };

    Type type = Move;
    sf::Vector2f position;
    // button for Click, Press and Release; wheelDelta for the wheel types; 0 otherwise.
    union {
        Button button = Left;
        float wheelDelta;
    };
};

struct KeyEvent {
    enum Type : std::uint32_t { Press = 1, Release = 2, Text = 4 };

    Type type = Press;
    Key key;
    std::uint32_t character = 0;
};

struct StateEvent {
    enum Type : std::uint32_t {
        Moved = 0x1,
        Resized = 0x2,
        CustomTransformChanged = 0x4,
        InternalTransformChanged = 0x8,
        FocusGained = 0x10,
        FocusLost = 0x20,
        VisibilityChanged = 0x40,
        EnabledChanged = 0x80,
        RendererChanged = 0x100,
        ParentChanged = 0x200,
        ParentBoundsChanged = 0x400,
        ApplicationChanged = 0x800,
        ResourcesChanged = 0x1000,
        ConfigChanged = 0x2000,
        WindowClosed = 0x4000,
    };

    Type type = Moved;
};

// Routed to focused children only; nothing in the system produces one.
struct TouchEvent {
    std::uint32_t type = 0;
    std::int32_t id = 0;
    sf::Vector2f position;
    float extraX = 0.f;
    float extraY = 0.f;
    std::int32_t extraA = 0;
    std::int32_t extraB = 0;
};

}  // namespace gui3
