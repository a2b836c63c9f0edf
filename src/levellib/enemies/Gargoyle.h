// A gargoyle.
#pragma once

#include "levellib/enemies/Enemy.h"

namespace ossar {

class Gargoyle : public Enemy {
public:
    Ref<Sprite> windImage;
    bool itemChosen = false;
    String itemName;
    Ref<Sprite> itemImage;
    Ref<Bouncer> itemBouncer;
    bool awake = false;
};

}  // namespace ossar
