// A crate, barrel or urn: an enemy that holds items and breaks open.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"
#include "levellib/items/CrateContents.h"

namespace ossar {

class Crate : public Enemy {
public:
    // Movement operations that this kind leaves empty.
    int32_t MoveImmediate(int32_t, int32_t, const String&) override { return 0; }
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<Crate> New(int32_t x, int32_t y, int32_t type, const String& initialContents);
    void Die() override;
    // Chooses the contents by the crate type and copies them into the members below.
    void SetContents();

    int32_t baseHeight = 0;
    int32_t crateType = 0;
    String contents{u"no_item"};
    bool contentsChosen = false;
    int32_t contentsCode = 0;
    String contents2{u"no_item"};
    String contents3{u"no_item"};
    bool flagA = false;
    bool flagB = false;
    int32_t beatValue = 0;
    Ref<Sprite> contentImage;
    Ref<Bouncer> contentBouncer;
    int32_t beatValueB = -1;
    // The contents rule of the items code.
    CrateContents rule;
};

}  // namespace ossar
