// The lamb that follows a player of character 12.
#pragma once

#include "levellib/enemies/Link.h"
#include "levellib/enemies/MobileEntity.h"

namespace ossar {

class Player;

class Familiar : public MobileEntity {
public:
    // Registers the familiar beside its owner and appends it to the familiar list. Returns it.
    Ref<Familiar> New(Player& owner);

    // Its game behaviour belongs to the front end: dying, being hit and updating do nothing here,
    // so a lamb stays registered.
    void Die() override {}
    bool Hit(const String&, int32_t, int32_t, Entity*, bool, int32_t) override { return false; }
    void Update() override {}

    // The owner; never keeps it alive.
    Link<Player> player;
};

}  // namespace ossar
