/*
 * Builds shrines, decides what they offer and finds them again by cell. The kind number drives
 * everything: it indexes the table of looks, selects the rule that fills the item slots, and is
 * recorded in the run as used. New sets the kind before it chooses items, because that choice
 * depends on it, and then adds the shrine to the floor's shared list. GetShrineAt searches that
 * list and Die takes the shrine off it.
 */
#include "levellib/population/Shrine.h"

#include "levellib/enemies/LevelLists.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/items/SalePrice.h"
#include "levellib/items/ShrineItemPicks.h"
#include "levellib/map/RNG.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Text.h"

namespace ossar {

namespace {
struct KindLook {
    const char16_t* name;
    float xOffset;
    float yOffset;
};

// The row number is the shrine kind, so the rows must stay in the order of ShrineKind: kind 11
// reads the row "pace" with offsets -5 and -21.
constexpr std::array<KindLook, kShrineKindCount> kLooks{{
    {u"blood", -6.0f, -19.0f},
    {u"darkness", -6.0f, -19.0f},
    {u"glass", -6.0f, -19.0f},
    {u"peace", -6.0f, -19.0f},
    {u"rhythm", -6.0f, -19.0f},
    {u"risk", -6.0f, -19.0f},
    {u"sacrifice", -6.0f, -19.0f},
    {u"space", -6.0f, -19.0f},
    {u"war", -6.0f, -19.0f},
    {u"no_return", -6.0f, -19.0f},
    {u"phasing", -6.0f, -19.0f},
    {u"pace", -5.0f, -21.0f},
    {u"chance", -6.0f, -19.0f},
    {u"boss", -3.0f, -13.0f},
    {u"pain", 0.0f, -19.0f},
    {u"uncertainty", -2.0f, -16.0f},
}};

constexpr bool kSpawn = true;
constexpr bool kVariant0 = false;

String chestItem(int32_t level, bool spawnFlag) {
    return Item::GetRandomItemInClass(u"", level, u"chestChance", spawnFlag, u"", kVariant0);
}

// Fills the first three of the six slots; the last three keep their empty strings.
void fillFromOffer(std::array<String, 6>& items, const ShrineOffer& offer) {
    items[0] = offer.first;
    items[1] = offer.second;
    items[2] = offer.third;
}
}  // namespace

const char16_t* Shrine::KindName(int32_t shrineKind) {
    // A kind outside 0..15 makes at() throw; -1 turns into a huge index and throws as well.
    return kLooks.at(static_cast<size_t>(shrineKind)).name;
}

Ref<Shrine> Shrine::New(int32_t px, int32_t py, int32_t shrineKind, const Ref<RNG>& generator, bool isForSale,
                        bool keepKindUnused) {
    // Read first, so a bad kind throws before the entity is registered or listed.
    const KindLook& look = kLooks.at(static_cast<size_t>(shrineKind));
    Entity::New();
    x = px;
    y = py;
    kind = shrineKind;
    forSale = isForSale;
    rng = generator;
    // A seed of -1 marks a run without a seed, whose shrines keep six empty item names.
    if (runState().runSeed != -1) chooseItems();
    spriteXOffset = look.xOffset;
    spriteYOffset = look.yOffset;
    sprite = Sprite::New(u"level/shrine_" + String(look.name) + u".png");
    // The fraction is cut off: a multiplier of 0.75 gives 7.5 and so a cost of 7. Other kinds keep
    // cost 0.
    if (kind == kShrineChance)
        cost = static_cast<int32_t>(static_cast<double>(SalePrice::GetCharismaMultiplier()) * 10.0);
    sprite->depthOffset = 20.0f;
    collides = true;
    Ref<Shrine> me = self<Shrine>();
    levelLists().shrines.Add(me);
    // A shrine that skips this is still on the list, so a later MarkLevelShrineKindsUsed on the
    // same floor counts its kind.
    if (!keepKindUnused) runState().shrinesSeen.insert(kind);
    return me;
}

void Shrine::chooseItems() {
    const int32_t level = runState().currentLevel;
    switch (kind) {
        case kShrineBlood:
            items[0] = Item::GetRandomItemInClass(u"isBlood", -1, u"chestChance", kSpawn, u"", kVariant0);
            break;
        case kShrineRisk:
        case kShrineSacrifice:
            // Items come from two levels above the floor, so floor 2 asks for level 4. Sacrifice
            // shares these three slots with risk and adds glass weapons in slots 3 to 5.
            for (size_t i = 0; i < 3; ++i) items[i] = chestItem(level + 2, kSpawn);
            if (kind == kShrineSacrifice)
                for (size_t i = 3; i < 6; ++i) items[i] = ShrineItemPicks::ChooseGlassWeapon();
            break;
        case kShrineWar:
            // The slot holds the text "0" or "1" here, not an item name, so code that reads items
            // must check the kind first.
            items[0] = fromInt(RandomIntInRange(0, 1));
            break;
        case kShrineChance:
            // This kind fills all six slots, at the floor's own level and with the spawn flag off.
            for (String& item : items) item = chestItem(level, false);
            break;
        case kShrineBoss: {
            ShrineOffer offer;
            ShrineItemPicks::ChooseThreeItems(offer);
            fillFromOffer(items, offer);
            break;
        }
        case kShrinePain:
            RollItems();
            break;
        case kShrineUncertainty: {
            ShrineOffer offer;
            ShrineItemPicks::ChooseUncertaintyItems(offer);
            // The third name of the offer is not used, so slot 2 stays empty.
            items[0] = offer.first;
            items[1] = offer.second;
            break;
        }
        default:
            break;
    }
}

// Overwrites slots 0 to 2 and leaves 3 to 5 alone, so it can be called again on a shrine that
// already has items.
void Shrine::RollItems() {
    for (size_t i = 0; i < 3; ++i) items[i] = ShrineItemPicks::ChooseGlassWeapon();
}

void Shrine::Die() {
    // A second call ends here, before the list and the entity are touched again.
    if (deleted) return;
    levelLists().shrines.RemoveAll(this);
    DieAsEntity();
}

Ref<Shrine> Shrine::GetShrineAt(int32_t px, int32_t py) {
    for (const Ref<Entity>& entity : levelLists().shrines.ToArray())
        if (entity->x == px && entity->y == py) return std::static_pointer_cast<Shrine>(entity);
    return nullptr;
}

}  // namespace ossar
