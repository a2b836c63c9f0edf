// The enemy: base of every enemy kind, of NPCs and of the elemental and clamper bases.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "levellib/enemies/BeatAnimationData.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class Player;

enum AnimationKind : int32_t {
    kAnimNormal = 0,
    kAnimNormal2 = 1,
    kAnimNormal3 = 2,
    kAnimBlink = 3,
    kAnimTell = 4,
    kAnimTellBlink = 5,
    kAnimationKinds = 6,
};

enum MovementType : int32_t {
    kMoveCustom = 0,
    kMoveRandom = 1,
    kMoveBasicSeek = 2,
    kMoveBasicSeekNoTraps = 3,
    kMoveSeekWithDiagonals = 4,
    kMoveRandomWithDiagonals = 5,
};

class Enemy : public MobileEntity {
public:
    using AnimationTable = std::map<int32_t, BeatAnimationData>;

    // Entity registration, then the enemy list. Returns this enemy.
    Ref<Enemy> New();
    // The lord conversion: doubled health and damage, massive; one draw for the gigantism drop.
    void MakeLord();
    // The tile under the enemy is water or tar and nothing keeps it out.
    bool IsInLiquid() const;

    // The base death: the sealed start room reopens after its last miniboss, a lord drops its
    // prize, then the enemy leaves the lists.
    void Die() override;
    bool Hit(const String&, int32_t, int32_t, Entity*, bool, int32_t) override { return false; }
    void Fall(bool) override {}
    // The base of every enemy's per-frame update.
    void Update() override;
    virtual void Delete();
    virtual bool CanBeLord();
    virtual bool ImmuneToFear() { return false; }
    int32_t MoveImmediate(int32_t dx, int32_t dy, const String& source) override;
    // The step the enemy wants, by its movement type.
    virtual Point GetMovementDirection();
    // One movement attempt: 0 held or blocked, 1 stepped, 2 attacked, 3 stays, 4 enemy in the way.
    virtual int32_t Move();
    virtual void MoveSucceed(bool attacked, bool stayed);
    virtual void MoveFail();

    // The movement framework.
    int32_t TryMove(int32_t dx, int32_t dy);
    void CountDownMoveDelay();
    Point BasicRandom(bool allowBlocked, bool ignoreLuck);
    // Seeks the closest targetable player, who becomes the target; (0, 0) without one.
    Point TargetClosestPlayer();
    Point BasicSeekStep(int32_t tx, int32_t ty, int32_t lastTx, int32_t lastTy);
    Point SeekWithDiagonals();
    Point GetStepTowards(int32_t tx, int32_t ty);
    // The first of the four neighbours that is not solid and lies strictly farther from the
    // closest player; (0, 0) when none does.
    Point BasicFlee(bool);
    // The basicSeek step, or (0, 0) when it would land on a trap.
    Point BasicSeekNoTraps();
    // BasicRandom over the eight neighbours, with one replay draw.
    Point RandomIncludeDiagonals(bool allowBlocked, bool ignoreLuck);
    // The step towards (tx, ty) among the four orthogonal neighbours.
    Point GetAdjacentTileThatIsClosestToTarget(int32_t tx, int32_t ty, int32_t);
    // Emergence of a hidden enemy (removed instead when a player is too near).
    void CheckHiddenReveal(bool force);
    void CheckHiddenRevealOnce(bool force);
    // The per-beat movement driver over the whole enemy list.
    static void MoveEnemies();

    // Operations over the whole enemy list, from its front.
    static void ClearAllCoinsToDrop();
    // Marks the monkey-like enemies while a player holds the monkey's paw.
    static void ApplyMonkeyPaw();
    static int32_t CountFlaggedEnemies();
    static void SetAllEnemiesMode5();
    static void FlagAllEnemies();
    // Kills every enemy once, also when a death kills or creates others.
    static void KillAllEnemies();
    // The minibosses on the enemy list that seal the start room.
    static int32_t CountFlaggedMinibosses();
    // Null for an empty list (no draw); otherwise one draw, then the enemy at that index.
    static Ref<Enemy> GetRandomEnemy();
    static Ref<Enemy> GetEnemyAt(int32_t px, int32_t py) { return GetEnemyAtEx(px, py, false); }
    static Ref<Enemy> GetEnemyAtEx(int32_t px, int32_t py, bool includeOutOfPlay);

    // Front-end members that answer their zero value and change nothing.
    bool ExemptFromMysteryMode() const { return false; }
    void AdjustLordImage() {}
    void ImageFlipX(bool) {}
    int32_t GetClosestMovement(int32_t, int32_t, int32_t, bool, bool, bool, bool) { return 0; }
    static bool EnemiesHaveMovedClosestBeat() { return false; }
    static void SetAllNonBoneWaltzerEnemyMoveDelays(int32_t) {}

    bool isMonkeyLike = false;
    bool exitMiniboss = false;
    int32_t typeId = 0;
    std::array<int32_t, 4> fourInts{};
    std::array<String, 4> fourStrings{};
    int32_t heartXOffset = 0;
    int32_t heartYOffset = 0;
    int32_t storedZOffset = 0;
    bool autoFlip = true;
    bool flipX = false;
    std::u16string_view shadowImageName;  // interned, as the definition's
    bool bounceOnMovementFail = true;
    int32_t beatsPerMove = 1;
    int32_t priority = 0;
    int32_t health = 1;
    bool miniboss = false;
    bool boss = false;
    std::u16string_view hitParticleName;  // interned, as the definition's
    std::array<AnimationTable, kAnimationKinds> animations{};
    int32_t hitTween = 5;
    int32_t hitShadowTween = 6;
    int32_t movementType = kMoveCustom;
    // Shared by the enemies that show the same image, so never changed.
    Ref<const Sprite> swipeImage;
    Ref<const Sprite> jumpDustImage;
    int32_t lastHitBeat = 0;
    std::u16string_view hitSound;  // sound names are literals or interned text
    std::u16string_view deathSound;
    int32_t extraHealth = 0;
    bool alwaysActive = false;
    bool sealedStartEnemy = false;
    bool isLord = false;
    bool lordDropsGigantism = false;
    int32_t coinMultiplier = 0;
    int32_t coinBonus = 0;
    int32_t coinOffset = 0;
    bool coinsFlagged = false;
    int32_t trigger = 0;
    int32_t blinkMinimum = 50;
    int32_t blinkMaximum = 120;
    int32_t blinkLength = 20;
    bool notOrdinary = false;
    std::u16string_view chaseSound;
    std::u16string_view crySound;
    bool secretRoomEnemy = false;
    bool uncounted = false;
    int32_t activationDistance = 3;
    bool dormant = false;
    bool leavesTileEffect = true;

    // Construction members of the kinds.
    bool pushOutward = false;
    bool blinkEnabled = true;
    int32_t frameOverride = -1;
    bool hiding = false;
    bool standsStill = false;
    bool emergingFromWall = false;

    // Per-beat state.
    // Moves while a boss fight holds the other enemies.
    bool actsDuringHold = false;
    // Beats left until the next move: a new enemy may move on its first beat.
    int32_t moveDelay = 1;
    Point movePoint;
    Point targetPoint;
    bool succeededThisBeat = false;
    bool triedThisBeat = false;
    bool movedThisBeat = false;
    int32_t stunCounter = 0;
    Link<Player> target;
    Point lastTryDirection;
    bool attackedLastMove = false;
    // A relocation behind the nearest player is pending (ambushing kinds).
    bool lurking = false;

    // Per-frame update state.
    bool seenCry = false;
    bool wasVisibleLastFrame = false;
    bool enemyThisFrame = false;
    bool holdResult = false;
    int32_t blinkTimer = 0;
    int32_t blinkCountdown = 0;
    // -1: the second set by beat parity; 0 never; 1 always.
    int32_t alternateSetMode = -1;
    // -1: tell at move delay 1 or less; 0 never; 1 always.
    int32_t tellMode = -1;
    bool useTell = true;
    // The frame that the beat animation chose.
    int32_t animationFrame = 0;
    int32_t spriteVerticalOffset = 0;
    float spriteHeightOffset = 0.0f;
    bool shadowVisible = true;
    float shadowHeightOffset = 0.0f;
    float shadowDepth = 0.0f;
    // Drawn with the standard shadow: the kind keeps its own sprite offsets.
    bool standardShadow = false;

private:
    void finishEmerging();
    void revealHidden(bool force, bool once);
    // The step among the candidates, counted from the start, chosen by one replay draw.
    Point randomStep(bool allowBlocked, bool ignoreLuck, int32_t directions);
    void chooseAnimationFrame();
    // The slot to show from the normal set or the set that replaces it; false ends the choice.
    const BeatAnimationData* slotFor(int32_t slot, const AnimationTable*& set) const;
};

}  // namespace ossar
