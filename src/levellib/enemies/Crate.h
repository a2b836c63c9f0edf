// A crate, barrel or urn: an enemy that holds items and breaks open.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"
#include "levellib/items/CrateContents.h"

namespace ossar {

class Crate : public Enemy {
public:
    void Update() override;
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
    // The contents are a drop code (`contentsCode`) rather than an item.
    bool specialContents = false;
    // Types 3 and 4: the flip of the enemy the crate replaced.
    bool flipped = false;
    // Types 3 and 4: updates left showing the crate's closing frame.
    int32_t countdown = 0;
    Ref<Sprite> contentImage;
    Ref<Bouncer> contentBouncer;
    // Type 1: the direction it faces, -1 at rest.
    int32_t facing = -1;
    // The contents rule of the items code.
    CrateContents rule;

private:
    // The pedestal image of the contents, once a player wears the monocle.
    void showContents();
};

}  // namespace ossar
