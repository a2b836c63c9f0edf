// Construction of the NPC kinds, the shopkeepers and the shopkeeper's ghost.
#include "levellib/enemies/Beastmaster.h"
#include "levellib/enemies/Bossmaster.h"
#include "levellib/enemies/Conjurer.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Medic.h"
#include "levellib/enemies/Merlin.h"
#include "levellib/enemies/Pawnbroker.h"
#include "levellib/enemies/Shopkeeper.h"
#include "levellib/enemies/ShopkeeperGhost.h"
#include "levellib/enemies/Shriner.h"
#include "levellib/enemies/Thing.h"
#include "levellib/enemies/Transmogrifier.h"
#include "levellib/game/GameData.h"
#include "levellib/items/PlayerQueries.h"

namespace ossar {

namespace {
// Characters 5, 6 and 7 use the transmogrifier and the conjurer for free.
bool anyPlayerUsesNpcsFree() {
    const PlayerQueries& players = playerQueries();
    for (int32_t i = 0; i < players.PlayerCount(); ++i) {
        const int32_t character = players.PlayerCharacter(i);
        if (character >= 5 && character <= 7) return true;
    }
    return false;
}

// Runs the common start of an NPC kind in a fixed order: Enemy::New, then the isNPC mark, then
// NPC::New, so the mark is already set while the definition is read. It passes false for the glass
// cage, so a caged NPC made this way gets the plain front.
template <class Kind>
void beginNpc(Kind& npc, int32_t x, int32_t y, int32_t level, const char16_t* definition, bool caged) {
    npc.Enemy::New();
    npc.isNPC = true;
    npc.NPC::New(x, y, level, definition, caged, false);
}
}  // namespace

// Cage sprites are made only for a caged NPC; isGlassCage without isCaged is stored but brings no
// image. wasCaged starts equal to caged and is a separate field, so it can still tell the starting
// state if caged changes.
void NPC::New(int32_t px, int32_t py, int32_t requested, std::u16string_view definition, bool isCaged,
              bool isGlassCage) {
    caged = isCaged;
    wasCaged = isCaged;
    glassCage = isGlassCage;
    if (caged) {
        cageFront =
            glassCage ? Sprite::New(u"level/cage_glass_front.png") : Sprite::New(u"level/cage_front.png");
        cageBack = Sprite::New(u"level/cage_back.png");
    }
    InitEnemyFromXML(*this, px, py, requested, definition);
    // The list entry holds a reference to the NPC until NPC::Die takes it off.
    levelLists().npcs.Add(self<NPC>());
}

// The deaths of the separate kinds end here. The deleted test makes a repeated call harmless, and
// the NPC leaves the npcs list before the common enemy death runs.
void NPC::Die() {
    if (deleted) return;
    levelLists().npcs.RemoveAll(this);
    Enemy::Die();
}

Ref<Pawnbroker> Pawnbroker::New(int32_t px, int32_t py, int32_t requested, bool isCaged) {
    beginNpc(*this, px, py, requested, u"pawnbroker", isCaged);
    return self<Pawnbroker>();
}

Ref<Medic> Medic::New(int32_t px, int32_t py, int32_t requested, bool isCaged) {
    beginNpc(*this, px, py, requested, u"medic", isCaged);
    return self<Medic>();
}

Ref<Beastmaster> Beastmaster::New(int32_t px, int32_t py, int32_t requested, bool isCaged) {
    beginNpc(*this, px, py, requested, u"beastmaster", isCaged);
    return self<Beastmaster>();
}

Ref<Merlin> Merlin::New(int32_t px, int32_t py, int32_t requested, bool isCaged) {
    beginNpc(*this, px, py, requested, u"merlin", isCaged);
    return self<Merlin>();
}

Ref<Bossmaster> Bossmaster::New(int32_t px, int32_t py, int32_t requested, bool isCaged) {
    beginNpc(*this, px, py, requested, u"bossmaster", isCaged);
    return self<Bossmaster>();
}

Ref<Transmogrifier> Transmogrifier::New(int32_t px, int32_t py, int32_t requested, bool isCaged) {
    beginNpc(*this, px, py, requested, u"transmogrifier", isCaged);
    // One such player is enough: the price belongs to the NPC, so it drops to 0 for everyone.
    if (anyPlayerUsesNpcsFree()) cost = 0;
    labelX = px;
    labelY = py - 1;
    return self<Transmogrifier>();
}

Ref<Conjurer> Conjurer::New(int32_t px, int32_t py, int32_t requested, bool isCaged) {
    beginNpc(*this, px, py, requested, u"conjurer", isCaged);
    if (anyPlayerUsesNpcsFree()) cost = 0;
    // Conjurer::Die clears the tile at labelY - 1, not at the label itself. Made at (10, 20), the
    // conjurer has its label at (11, 22), the tile cleared is (11, 21) and the altar stands at
    // (11, 20).
    labelX = px + 1;
    labelY = py + 2;
    // The altar is an entity of its own that blocks the cell to the right; the link kept in altar
    // lets Conjurer::Die end it too.
    Ref<Thing> stand = ossar::New<Thing>();
    stand->Entity::New();
    stand->y = py;
    stand->collides = true;
    stand->x = px + 1;
    altar = stand;
    return self<Conjurer>();
}

Ref<Shriner> Shriner::New(int32_t px, int32_t py, int32_t requested, bool isCaged) {
    beginNpc(*this, px, py, requested, u"shriner", isCaged);
    labelX = px;
    labelY = py - 1;
    return self<Shriner>();
}

Ref<Shopkeeper> Shopkeeper::New(int32_t px, int32_t py, int32_t type, bool isCaged) {
    // With these vocals, types up to 4 read the definition five higher: type 3 reads 8, while type
    // 6 stays 6.
    const int32_t definitionLevel = type <= 4 && GameData::GetKirwenVocals() ? type + 5 : type;
    beginNpc(*this, px, py, definitionLevel, u"shopkeeper", isCaged);
    // Holds the type, not the shifted definition number, because Update and Die choose by it: type
    // 4 read from definition 9 must still drop the gift of level 4.
    level = type;
    // Both types write the shared references, so the latest one made decides the position, and a
    // type 1 sets the monstrous mark back to false.
    if (type == 1 || type == 5) {
        isMainShopkeeper = true;
        EnemyReferences& references = enemyReferences();
        references.mainShopkeeperPosition = Point{px, py};
        references.monstrousShopkeeper = type == 5;
    }
    SetSounds(*this, nullptr, u"shopkeeperHit", u"shopkeeperDeath");
    // Must follow the common call, so that the monstrous names are the last ones given.
    if (type == 5)
        SetSounds(*this, u"shopkeeperMonstrousAttack", u"shopkeeperMonstrousHit",
                  u"shopkeeperMonstrousDeath");
    return self<Shopkeeper>();
}

// The third argument is ignored: the vocals choose definition 2 or 1, and level is 1 either way.
// NPC::New is not used, so nothing here adds the ghost to the npcs list.
Ref<ShopkeeperGhost> ShopkeeperGhost::New(int32_t px, int32_t py, int32_t) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, GameData::GetKirwenVocals() ? 2 : 1, u"shopkeeper_ghost");
    level = 1;
    alwaysActive = true;
    SetSounds(*this, nullptr, nullptr, u"shopkeeperGhostDeath");
    return self<ShopkeeperGhost>();
}

}  // namespace ossar
