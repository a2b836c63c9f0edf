// The display record of one item: animation frames, image size and offsets, and whether it bobs.
#pragma once

#include <cstdint>

#include "levellib/xml/XMLNode.h"

namespace ossar {

class ItemData {
public:
    // Reads every field from the item's element; absent attributes give their defaults.
    ItemData& Load(const XMLNode& node);

    int32_t frames2 = 0;  // twice the frame count
    int32_t imageW = 0;
    int32_t imageH = 0;
    bool bouncer = true;
    int32_t xOff = 0;
    int32_t yOff = 0;
};

}  // namespace ossar
