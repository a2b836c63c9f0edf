/*
 * Sets up a familiar on its owner's cell, from registration and sprites to its list entry and
 * owner link.
 */
#include "levellib/player/Familiar.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/player/Player.h"

namespace ossar {

Ref<Familiar> Familiar::New(Player& owner) {
    Entity::New();
    Ref<Familiar> me = self<Familiar>();
    sprite = Sprite::New(u"entities/familiar_lamb.png");
    shadowSprite = Sprite::New(u"entities/TEMP_shadow_standard.png");
    levelLists().familiars.Add(me);
    isFamiliar = true;
    player = owner.self<Player>();
    // The last position starts equal to the current one.
    x = lastX = owner.x;
    y = lastY = owner.y;
    return me;
}

}  // namespace ossar
