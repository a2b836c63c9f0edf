// A familiar that keeps to its square; every one made is listed for good in the fixed-familiar
// list, which only the run reset empties.
#pragma once

#include <cstdint>

#include "levellib/enemies/Entity.h"

namespace ossar {

class FamiliarFixed : public Entity {
public:
    // Registers the familiar and appends it to the fixed-familiar list. Returns it.
    Ref<FamiliarFixed> New();

    // The first familiar of the fixed-familiar list standing exactly on (x, y), dead or not.
    static Ref<FamiliarFixed> GetFamiliarAt(int32_t px, int32_t py);

    bool Hit(const String&, int32_t, int32_t, Entity*, bool, int32_t) override { return false; }
    void Update() override {}

    int32_t valueA = 0;
    int32_t valueB = 0;
};

}  // namespace ossar
