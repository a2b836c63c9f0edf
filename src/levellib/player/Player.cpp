/*
 * Builds a player around a character and handles its familiars, its death and its reset between
 * floors. Control runs from New through SetCharacter, which settles the look, empties the
 * inventory, and only then grants the equipment the game data lists for that character, ending
 * with the hearts. A companion takes the same path before its kit is replaced by a fixed one. The
 * diamond count, sequence counter and player slots live in shared statics, so creating a player
 * also changes state outside it.
 */
#include "levellib/player/Player.h"

#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/items/Item.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/player/SoulFamiliar.h"
#include "levellib/player/Spells.h"
#include "levellib/xml/XMLNode.h"

namespace ossar {

namespace {
constexpr int32_t kCompanionCharacter = 3;
constexpr int32_t kLambCharacter = 12;
constexpr int32_t kDlcCharacter = 10;

XMLNode* gameDataRoot() {
    const Ref<XMLDoc>& doc = gameDataDocument();
    return doc ? static_cast<XMLNode*>(doc.get()) : DetachedNullNode();
}

Ref<Familiar> newLamb(Player& owner) { return ossar::New<Familiar>()->New(owner); }
}  // namespace

Player::Player() : health(ossar::New<PlayerHealth>()) {}

Ref<Player> Player::New(int32_t playerNumber, int32_t characterNumber) {
    Entity::New();
    sequenceNumber = playerStatics().sequenceCounter++;
    if (!hudBuilt) {
        hudBuilt = true;
        hudSlotChanged.assign(kHudPointCount, false);
    }
    x = 0;
    y = 0;
    // Set before SetCharacter, because the equipment step calls Spells::Init only for player 0.
    number = playerNumber;
    isPlayer = true;
    if (characterNumber == -1) characterNumber = GameData::GetDefaultCharacter();
    // Until the DLC is marked as played, an unlocked second zone overrides the requested
    // character, so a call with 3 ends up as character 10. The mark is set whether or not the
    // override applies.
    if (!GameData::GetDLCPlayed()) {
        if (GameData::GetZone2Unlocked(0)) characterNumber = kDlcCharacter;
        GameData::SetDLCPlayed();
    }
    SetCharacter(characterNumber);
    bouncer = ossar::New<Bouncer>();
    bouncer->New(-2.5f, 0.0f, 1.5f, 20);
    bouncer->active = false;
    secondBouncer = ossar::New<Bouncer>();
    secondBouncer->New(-2.5f, 0.0f, 1.5f, 13);
    // During a replay the count already in the statics stays as it is.
    if (!gameStatics().replayPlaying) playerStatics().numDiamonds = GameData::GetNumDiamonds();
    MakeLightSource(1.25f, 1.75f, lightFalloff);
    return self<Player>();
}

void Player::SetCharacter(int32_t n) {
    // Valid numbers end at 13; 14 and above fall back to character 0.
    character = n >= kNumCharacters ? 0 : n;
    InitCharacterSprites();
    // Clearing comes before equipping, or slots and cursed marks of the previous character would
    // remain under the new equipment.
    ClearInventory(true);
    ApplyCharacterEquipment(true);
}

void Player::InitCharacterSprites() {
    const int32_t skin = GameData::GetSkinNum(character);
    (void)GameData::GetUseChoral();
    lookFlags.fill(false);
    lookFlags[5] = skin != 0;
    // Skin 3 takes the place of the per-character flag: character 6 gets flags 5 and 2 with skin
    // 2, but flags 5 and 0 with skin 3.
    if (skin == 3) {
        lookFlags[0] = true;
    } else if (skin != 0) {
        if (character == 1) lookFlags[1] = true;
        if (character == 6) lookFlags[2] = true;
        if (character == 7) lookFlags[3] = true;
        if (character == 4) lookFlags[4] = true;
    }
    shadowSprite = Sprite::New(u"entities/TEMP_shadow_standard.png");
    shadowXOffset = 0;
    spriteYOffset = 3.0f;
}

void Player::ApplyCharacterEquipment(bool resetHealth) {
    if (number == 0) Spells::Init();
    XMLNode* node =
        gameDataRoot()->GetChildAtPathMatching(u"characters/character", u"id=" + fromInt(character));
    if (node->IsValid()) {
        for (const XMLNode* element : node->GetChild(u"initial_equipment")->Children()) {
            if (element->IsText()) continue;
            if (element->GetName() == u"item") {
                const String name = element->GetAttribute(u"type");
                // Names without an item image are skipped. Passing true keeps starting equipment
                // from clearing the low-percent flags.
                if (itemImages().count(name) != 0) GiveItem(name, true);
            } else if (element->GetName() == u"cursed") {
                cursedSlots[element->GetAttribute(u"slot")] = true;
            }
        }
    }
    if (playerStatics().soulCharmMode) addSoulFamiliar();
    lambFamiliar = character == kLambCharacter ? newLamb(*this) : nullptr;
    if (resetHealth) giveStartingHearts();
}

void Player::addSoulFamiliar() {
    if (!HasItem(u"charm_nazar")) GiveItem(u"charm_nazar", true);
    ossar::New<SoulFamiliar>()->New(0, 0, this);
}

// Outside the all-zones mode Reset takes these numbers as minimums: character 4 with a settings
// maximum of 8 starts with 8 hearts, not 6.
void Player::giveStartingHearts() {
    switch (character) {
        case 1:
        case 5:
        case 9:
            health->Reset(4);
            break;
        case 4:
        case 8:
            health->Reset(6);
            break;
        case 3:
            health->Reset(8);
            break;
        case 6:
            health->Reset(4);
            UpdateBonusHearts();
            health->Heal(0, false);
            break;
        case 2:
        case 7:
        case 15:
            health->ResetFragile();
            break;
        default:
            health->Reset(6);
            break;
    }
}

Ref<Player> Player::CreateCompanionPlayer() {
    GameStatics& statics = gameStatics();
    statics.numPlayers += 1;
    Ref<Player> second = ossar::New<Player>();
    second->New(1, kCompanionCharacter);
    statics.players[1] = second;
    if (Player* first = PlayerAt(0)) first->companionLink = second;
    second->x = 1;
    second->y = 0;
    // Must precede the gifts: they pass false for skipLowPercent, and this flag is what stops the
    // armour and the ring from clearing the low-percent flags.
    second->companion = true;
    // New has already granted the character's own equipment, which is dropped here in favour of
    // the three gifts below.
    second->ResetInventory();
    second->GiveItem(u"weapon_dagger", false);
    second->GiveItem(u"armor_platemail_dorian", false);
    second->GiveItem(u"ring_might", false);
    return second;
}

void Player::Die() {
    KillFamiliars(true);
    if (!deleted) DieAsEntity();
}

void Player::KillFamiliars(bool killMain) {
    std::vector<Ref<Entity>> bound;
    // The list is emptied before the first Die call, so a death that changes familiars cannot
    // disturb the loop.
    bound.swap(familiars);
    for (const Ref<Entity>& familiar : bound) familiar->Die();
    if (killMain && lambFamiliar) lambFamiliar->Die();
}

void Player::ResetForNewLevel() {
    pushTweenBeat = -1;
    if (lookOverride) ClearLookOverride();
    pushTweenFlag = false;
    lastActionBeat = -1;
    actionBeatA = -1;
    actionBeatB = 16;
    waitUntilBeat = -1;
    if (character == kLambCharacter && !lambFamiliar) lambFamiliar = newLamb(*this);
    UpdateFlying();
}

}  // namespace ossar
