// The base of the non-player characters.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class NPC : public Enemy {
public:
    void Delete() override;

    bool caged = false;
    bool wasCaged = false;
    bool glassCage = false;
    Ref<Sprite> cageFront;
    Ref<Sprite> cageBack;
    bool isMainShopkeeper = false;
    int32_t speechCounter = 0;
    bool greeted = false;
    bool saysHi = true;
};

}  // namespace ossar
