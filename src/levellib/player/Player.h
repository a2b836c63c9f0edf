// The generator's model of a player: character, inventory, hearts and what floors ask of them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "levellib/enemies/MobileEntity.h"
#include "levellib/game/Bouncer.h"
#include "levellib/game/ControllerPopUp.h"
#include "levellib/game/Sprite.h"
#include "levellib/player/Familiar.h"
#include "levellib/player/PlayerHealth.h"
#include "levellib/player/Weapon.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class Item;

// The action a player has chosen for the current beat.
struct PlayerAction {
    bool acted = false;
};

class Player : public MobileEntity {
public:
    static constexpr int32_t kNumCharacters = 14;
    static constexpr int32_t kHudPointCount = 15;

    Player();

    // Registers the player and gives it its character; then the two bouncers (four saving draws).
    Ref<Player> New(int32_t playerNumber, int32_t characterNumber);
    void SetCharacter(int32_t n);
    void InitCharacterSprites();
    void ApplyCharacterEquipment(bool resetHealth);
    // Adds the second player (character 3) with its fixed kit; returns it.
    static Ref<Player> CreateCompanionPlayer();

    void Die() override;

    // Inventory.
    bool HasItem(std::u16string_view item, bool ignoreBatForm = false) const;
    String GetSlotItem(std::u16string_view slot, bool ignoreBatForm = false) const;
    bool SlotHoldsItem(std::u16string_view slot) const;
    void SetSlotItem(const String& slot, const String& item, bool silent);
    void SetSlotCursed(const String& slot, bool cursed);
    bool RemoveItem(std::u16string_view item);
    bool UseKey();
    void ClearInventory(bool killMainFamiliar);
    void ResetInventory();
    // Grants an item that has no entity on the floor, with all its effects.
    void GiveItem(const String& item, bool skipLowPercent);
    // Takes an item, with or without its entity: in the lobby an item entity unlocks instead.
    void PickupItem(const String& itemName, Item* item, bool silentHud, bool skipLowPercent);
    // Where the item goes and what it displaces; false when refused and nothing changed. A
    // stackable entity adds its quantity.
    bool DropAndPickupItem(const String& item, const Item* entity = nullptr);
    void UpdateItemEffects(const String& item);
    // Ice under the player slides it on; hot coals burn.
    void ApplyFloorHazards();
    // Set by an ice slide: the direction of the next move, -1 none.
    int32_t pendingMoveDirection = -1;

    // Item effects.
    void UpdateBonusHearts();
    void UpdateFlying();

    // Familiars: bound ones die and leave the list; the lamb's own death does nothing.
    void KillFamiliars(bool killMain);
    // Warping the bound familiars and recalling the lamb are front-end moves: nothing moves.
    void RecallFamiliars() {}

    // Per floor.
    void ResetForNewLevel();
    void ClearLookOverride() { lookOverride = false; }

    // Questions about this player.
    bool HasPhasing() const;
    int32_t GetShadowsTorchLevel() const;
    float GetShadowsTorchLevelCached();
    float GetLightRadius() const;
    Weapon* GetWeapon(bool ignoreBatForm) const;
    // 0 for character 6; else one each for a wire underfoot, an electric dagger and a charge.
    int32_t GetElectricLevel() const;
    bool CharacterShunsWeapons() const;
    static int32_t GetNumCharacters() { return kNumCharacters; }

    bool companion = false;
    // Fixed familiars bound to this player.
    std::vector<Ref<Entity>> familiars;
    Ref<Familiar> lambFamiliar;
    int32_t character = -1;
    std::array<bool, 6> lookFlags{};
    std::map<String, String> slotMap;
    std::map<String, bool> cursedSlots;
    std::set<String> slotNameSet;
    std::vector<String> miscItems;
    std::map<String, int32_t> quantities;
    Ref<Weapon> weapon;
    int32_t armourAmount = 0;
    String bodyArmourName = u"no_item";
    String torchName = u"no_item";
    bool wonderHealDone = false;
    bool blastHelmBombsGiven = false;
    bool grenadeCharmBombsGiven = false;
    bool batForm = false;
    Ref<PlayerHealth> health;
    int32_t number = -1;
    bool hudSilent = false;
    bool diamondPickedUp = false;
    int32_t bombCount = 0;
    std::vector<bool> hudSlotChanged;
    std::map<String, bool> hideQuantity;
    int32_t coinPickupBeat = -2;
    int32_t sequenceNumber = -1;
    bool hudBuilt = false;
    Ref<Bouncer> secondBouncer;
    bool flying = false;
    bool lookOverride = false;
    int32_t waitUntilBeat = -1;

    // Turn state.
    Link<Player> companionLink;
    int32_t pushTweenBeat = -1;
    bool pushTweenFlag = false;
    int32_t lastActionBeat = -1;
    int32_t actionBeatA = -1;
    int32_t actionBeatB = 16;
    int32_t pushUntilBeat = -1;
    Link<Entity> grabbedBy;
    int32_t paceBeat = -1;
    bool floorFlag = false;
    // Set for every player by the run reset: the next floor renews or replaces the player.
    bool needsNewPlayer = false;
    int32_t lastHitA = -1;
    int32_t lastHitB = -1;
    bool moving = false;
    int32_t torchLevelCacheFrame = -1;
    float torchLevelCacheValue = 0.0f;
    std::array<int32_t, 7> beatTimers{-1, -1, -1, -1, -1, -1, -1};
    bool pushPending = false;
    int32_t pushDx = 0;
    int32_t pushDy = 0;
    int32_t beatValue = -1;
    int32_t beatPositionX = 0;
    int32_t beatPositionY = 0;
    bool heldByOoze = false;
    Ref<Weapon> batWeapon;
    bool chargedFlag = false;
    int32_t electricCharge = 0;
    bool exitLockedShown = false;
    Link<Entity> lastGrabbedBy;
    int32_t holdStartTime = -1;
    bool throwReady = false;
    bool grabbed = false;
    int32_t hotCoalBeat = -1;

    // Beat state read by the per-beat simulation.
    bool skipTurn = false;
    std::optional<PlayerAction> pendingAction;
    int32_t lastActionValue = -1;
    float sightRadius = 0.0f;
    bool bounceImmune = false;
    // The cell at which this player's line of sight was last computed.
    Point lineOfSightCell{INT32_MIN, INT32_MIN};

    // The turn update of the game loop and its steps (PlayerTurn.cpp, PlayerTurnSteps.cpp).
    void Update() override;
    // The item underfoot, the flying look, grabs, the greed timer, timed states, a beat hold and
    // the throw state; then the moving entity's update.
    void PickupAt(int32_t beat);
    void ProcessPush();
    static constexpr int32_t kOwnCoordinate = -9999;
    // Whether the tile at (x, y) (kOwnCoordinate: the player's own) is ooze and the player walks.
    bool IsHeldByOoze(int32_t px = kOwnCoordinate, int32_t py = kOwnCoordinate) const;

    Ref<ControllerPopUp> confirmPopUp;
    int32_t hintPopUpState = 0;
    Ref<ControllerPopUp> hintPopUp;
    Ref<ControllerInputPopup> seedPopUp;
    // Reset with the fourth and the fifth beat timer when they expire.
    int32_t fourthTimerValue = 0;
    int32_t fifthTimerValue = 0;
    float baseLightRadius = 0.0f;
    bool facingLocked = false;
    // Facing of the body and head sprites, which always turn together.
    bool facingLeft = false;
    bool facingChanged = false;

    // The last action value, or -1 when the player last acted before the previous beat.
    int32_t GetBeatValue() const;
    // The previous position while the last action still counts, else the current one.
    Ref<Point> GetBeatPosition() const;
    // Whether the first player stands nearer than its sight radius to (x, y).
    static bool IsWithinSightRadius(int32_t px, int32_t py);
    // The item of the slot while in bat form: the bat's fangs and sonar, else nothing.
    static String GetBatFormSlotItem(std::u16string_view slot);

private:
    // Turn update steps (PlayerTurn.cpp, PlayerTurnSteps.cpp).
    void takeItemUnderfoot();
    void releaseHeldBeat(int32_t beat);
    bool answerPopUps(bool& seedEntered);
    void turnBookkeeping(int32_t beat);
    void flickerTorch();
    void trackOoze();
    void gatherCharge();
    void exitStep(int32_t beat, bool answered, bool seedEntered);
    bool offerExitPopUp(int32_t code, bool answered, bool seedEntered);
    void takeExit(int32_t code, int32_t zone, int32_t beat);
    void openConfirmPopUp(const String& title, const String& body, const String& extra, const String& last,
                          const Ref<Sprite>& picture);

    void giveStartingHearts();
    void applyNamedEffect(const String& item);
    bool unlockInLobby(const String& itemName, const Item* item);
    void collectCoinsAndDiamonds(const String& itemName, const Item* item);
    bool stackQuantity(const String& item, const Item* entity);
    bool placeArmour(const String& item);
    bool placeInSlot(const String& slot, const String& item);
    void addSoulFamiliar();
};

// The player in slot i, or null when the slot is empty or out of range.
Player* PlayerAt(int32_t i);
Ref<Player> PlayerRefAt(int32_t i);

bool AnyPlayerHasItem(std::u16string_view item, bool ignoreBatForm = false);
bool LocalPlayerHasItem(std::u16string_view item);
bool AnyPlayerHasTelepathy();
bool AnyPlayerHasGlassTorch();
bool AnyPlayerHasNazarCharm();
bool AnyPlayerHasWallTorch();
bool AnyPlayerHasMonocle();
bool AnyPlayerHasRingOfShadows();
bool AnyPlayerHasLuck();
bool AnyPlayerHasMap();
bool AnyPlayerHasCompass();
bool AnyPlayerHasTelepathyOrGlassTorch();
bool IsSoloRun();
bool AnyPlayerInFarWest();
bool AnyLivingPlayerFloorFlag();

// Living players standing on (x, y): whether any, and the first in slot order.
bool IsPlayerAt(int32_t x, int32_t y);
Player* GetPlayerAt(int32_t x, int32_t y);
// The nearest player, dead or not; ties keep the lower slot; the first player when none is nearer.
Player* ClosestPlayerTo(int32_t x, int32_t y);

// Whether some player's character has the next zone unlocked (character 2 swaps zones 2 and 3).
bool AnyCurrentCharacterZone2Unlocked();
bool AnyCurrentCharacterZone3Unlocked();
bool AnyCurrentCharacterZone3UnlockedNotChar2();

// The nearest player that enemies may target from (x, y), or null.
Player* ClosestTargetablePlayerTo(int32_t x, int32_t y, bool ignorePhasing);

// Makes the item code ask these players.
void InstallPlayerQueries();

}  // namespace ossar
