// Front-end widgets held by the pop-ups. Their construction is a placeholder, so a label has
// no text sprite and an input no field.
#pragma once

#include "levellib/game/TextSprite.h"
#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class TextLabel {
public:
    TextLabel& New(const String&) { return *this; }
    void SetText(const String&) {}
    Ref<TextSprite> textSprite;
};

class TextInput {
public:
    TextInput& New() { return *this; }
    Ref<TextSprite> field;
};

class OptionList {
public:
    OptionList& New() { return *this; }
    void Add(const String&) {}
};

}  // namespace ossar
