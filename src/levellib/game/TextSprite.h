// A text label image kept for the front end; nothing draws it.
#pragma once

#include "levellib/runtime/Text.h"

namespace ossar {

class TextSprite {
public:
    String text;

    void Init() {}
    void Discard() {}
    void SetText(const String&, bool) {}
};

}  // namespace ossar
