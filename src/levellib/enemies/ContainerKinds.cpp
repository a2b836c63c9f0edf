// Construction of the crates, gargoyles, trap chests and cauldrons.
#include "levellib/enemies/Cauldron.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/TrapCauldron.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"

namespace ossar {

namespace {
// A runSeed of -1 marks a run without a seed. Construction then chooses no contents, and the
// updates of Crate and Gargoyle choose them later, when their pedestal image is first needed.
bool seededRun() { return runState().runSeed != -1; }

// Remaps type 5 alone: on level 3 it becomes 6, elsewhere it becomes 7 when a final boss is set
// and stays 5 otherwise.
int32_t gargoyleType(int32_t type) {
    if (type != 5) return type;
    if (runState().currentLevel == 3) return 6;
    return enemyReferences().finalBoss ? 7 : 5;
}
}  // namespace

Ref<Crate> Crate::New(int32_t px, int32_t py, int32_t type, const String& initialContents) {
    Enemy::New();
    crateLike = true;
    notOrdinary = true;
    // The definition number is one above the crate type, so type 0 loads definition 1. crateType
    // keeps the unshifted number, which the update tests.
    InitEnemyFromXML(*this, px, py, type + 1, u"crate");
    baseHeight = Truncated(spriteYOffset);
    crateType = type;
    contents = initialContents;
    if (contents == Item::kNoItem && seededRun()) SetContents();
    levelLists().crates.Add(self<Crate>());
    return self<Crate>();
}

// Hands the type and the present contents to the rule, then copies its answer back. contentsChosen
// follows the rule's own flag, so if the rule sets nothing, showContents will ask again.
void Crate::SetContents() {
    rule.type = crateType;
    rule.contents = contents;
    rule.SetContents();
    contents = rule.contents;
    contentsChosen = rule.contentsSet;
    contentsCode = rule.dropCode;
    specialContents = rule.decided;
    contents2 = rule.spell;
    contents3 = rule.food;
}

Ref<Gargoyle> Gargoyle::New(int32_t px, int32_t py, int32_t type) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, gargoyleType(type), u"gargoyle");
    if (level == 1) windImage = Sprite::New(u"particles/wind_gust.png");
    // Type 7 is left out, so of the types 5 to 7 only 5 and 6 roll an item.
    if (level > 4 && level != 7 && seededRun()) RollContents();
    crateLike = true;
    notOrdinary = true;
    SetSounds(*this, u"gargoyleAttack", nullptr, u"gargoyleDeath");
    return self<Gargoyle>();
}

// Both New and Update call this. The itemChosen guard keeps the first item, so the pedestal shows
// the same one that was rolled at construction.
void Gargoyle::RollContents() {
    if (itemChosen) return;
    itemName = Item::GetRandomCrateItem(runState().currentLevel);
    itemChosen = true;
}

Ref<TrapChest> TrapChest::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"trapchest");
    dormant = true;
    notOrdinary = true;
    SetSounds(*this, u"mimicAttack", nullptr, u"mimicDeath");
    chaseSound = u"mimicChase";
    if (seededRun()) contents.ChooseContents(level);
    return self<TrapChest>();
}

Ref<Cauldron> Cauldron::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"cauldron");
    MakeLight(*this, 3.0f, 3.0f, 0.5f);
    PlainFlipDraw(*this);
    SetSounds(*this, nullptr, nullptr, u"cauldronHit");
    CoinsByRunFlag(*this);
    return self<Cauldron>();
}

Ref<TrapCauldron> TrapCauldron::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"trapcauldron");
    SetSounds(*this, u"mimicAttack", nullptr, u"mimicDeath");
    chaseSound = u"mimicChase";
    return self<TrapCauldron>();
}

}  // namespace ossar
