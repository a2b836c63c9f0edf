#include "levellib/items/ItemData.h"

namespace ossar {

namespace {
// Centres an image of this size in a 24-pixel tile, the division truncating toward zero.
int32_t centringOffset(int32_t size) { return static_cast<int32_t>((24 - int64_t{size}) / 2); }
}  // namespace

ItemData& ItemData::Load(const XMLNode& node) {
    frames2 = static_cast<int32_t>(2u * static_cast<uint32_t>(node.GetAttributeInt(u"numFrames", 1)));
    imageW = node.GetAttributeInt(u"imageW", 24);
    imageH = node.GetAttributeInt(u"imageH", 24);
    bouncer = node.GetAttributeBool(u"bouncer", true);
    xOff = node.GetAttributeInt(u"xOff", centringOffset(imageW));
    yOff = node.GetAttributeInt(u"yOff", bouncer ? centringOffset(imageH) : 0);
    return *this;
}

}  // namespace ossar
