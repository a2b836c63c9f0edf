/*
 * Sets up a wire switch as a trap and adds it to the level's switch list; the partner link is set
 * on this side only.
 */
#include "levellib/tiles/Switch.h"

#include "levellib/enemies/LevelLists.h"

namespace ossar {

Ref<Switch> Switch::New(int32_t px, int32_t py, int32_t wire, const Ref<Switch>& other) {
    Trap::New(px, py, kTrapSwitch);
    wireId = wire;
    partner = other;
    SetUpImage(5.0f, 15.0f, u"traps/switch.png", Depth::Fixed, -995.0f);
    Ref<Switch> me = self<Switch>();
    levelLists().switches.Add(me);
    MakeLightSource(1.0f, 1.5f, 1.5f);
    return me;
}

}  // namespace ossar
