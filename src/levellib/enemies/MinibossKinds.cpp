// Construction of the miniboss kinds.
#include "levellib/enemies/Banshee.h"
#include "levellib/enemies/BatMiniboss.h"
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/MetroGnome.h"
#include "levellib/enemies/Minotaur.h"
#include "levellib/enemies/Mommy.h"
#include "levellib/enemies/Nightmare.h"
#include "levellib/enemies/Ogre.h"
#include "levellib/map/RNG.h"

namespace ossar {

namespace {
// Harder forces level 2 whatever was asked for, so a requested 3 also comes out as 2.
int32_t harderTwo(int32_t requested) { return Harder() ? 2 : requested; }
}  // namespace

// Follows the order the kinds here share: Enemy::New, then the definition, then the values special
// to the kind. Later steps read fields such as level, sprite and position, so they cannot move
// ahead of the definition.
Ref<BatMiniboss> BatMiniboss::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTwo(requested), u"bat_miniboss");
    SetSounds(*this, u"vampbatAttack", u"vampbatHit", u"vampbatDeath");
    return self<BatMiniboss>();
}

Ref<Dragon> Dragon::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // Only a requested level 1 is redrawn, from the range 2 to 3. Requests for 2 or 3 pass
    // unchanged and make no draw, which matters to anything that depends on the sequence of draws.
    if (requested == 1 && Harder()) requested = RandomIntInRangeReplay(2, 3, -1);
    InitEnemyFromXML(*this, px, py, requested, u"dragon");
    // Tests the level field and not the request, so a dragon raised to 3 by the draw gets the
    // image too.
    if (level == 3) effectImage = ImageAtDepth(u"spells/ice_blast.png", 1000.0f);
    SetSounds(*this, u"dragonAttack", u"dragonHit", u"dragonDeath");
    return self<Dragon>();
}

Ref<Banshee> Banshee::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTwo(requested), u"banshee");
    SetSounds(*this, u"bansheeAttack", u"bansheeHit", u"bansheeDeath");
    crySound = u"bansheeCry";
    return self<Banshee>();
}

Ref<Minotaur> Minotaur::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTwo(requested), u"minotaur");
    // Taken from the sprite offset as it stands after the definition, before any update can shift
    // it.
    baseHeight = Truncated(spriteYOffset);
    SetSounds(*this, u"minotaurAttack", u"minotaurHit", u"minotaurDeath");
    return self<Minotaur>();
}

Ref<Nightmare> Nightmare::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTwo(requested), u"nightmare");
    // Must precede MakeLight, which takes valueA for both of its size arguments. Below level 2 the
    // value already in the field is used.
    if (level >= 2) valueA = 3.5f;
    MakeLight(*this, valueA, valueA, 0.1f);
    brightness = -15.0f;
    // One shared slot: each new nightmare replaces the one recorded before it.
    enemyReferences().nightmare = self<Enemy>();
    SetSounds(*this, u"nightmareAttack", u"nightmareHit", u"nightmareDeath");
    crySound = u"nightmareCry";
    return self<Nightmare>();
}

Ref<Mommy> Mommy::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"mommy");
    // No attack sound is given for this kind; the null stands in its place.
    SetSounds(*this, nullptr, u"mommyHit", u"mommyDeath");
    crySound = u"mommyCry";
    return self<Mommy>();
}

Ref<Ogre> Ogre::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"ogre");
    // Keeps the sprite left by the set-up, because Ogre::show later overwrites sprite with the
    // directional images and needs this one to return to.
    idleImage = sprite;
    sideImage = Sprite::New(u"entities/ogre_left.png");
    downImage = Sprite::New(u"entities/ogre_down.png");
    upImage = Sprite::New(u"entities/ogre_up.png");
    SetSounds(*this, u"ogreAttack", u"ogreHit", u"ogreDeath");
    return self<Ogre>();
}

Ref<MetroGnome> MetroGnome::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTwo(requested), u"metrognome");
    SetSounds(*this, u"metrognomeAttack", u"metrognomeHit", u"metrognomeDeath");
    crySound = u"metrognomeCry";
    ImageFlipDraw(*this);
    flagA = true;
    // Records the cell the metrognome was built on, as valueA for x and valueB for y.
    valueA = x;
    valueB = y;
    return self<MetroGnome>();
}

}  // namespace ossar
