// A confuse trap.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class ConfuseTrap : public Trap {
public:
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    Ref<ConfuseTrap> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapConfuse);
        SetUpImage(5.0f, 15.0f, u"traps/confusetrap.png", Depth::Offset, -995.0f);
        return self<ConfuseTrap>();
    }
};

}  // namespace ossar
