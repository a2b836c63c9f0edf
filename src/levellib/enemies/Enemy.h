// The enemy: base of every enemy kind, of NPCs and of the elemental and clamper bases.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "levellib/enemies/BeatAnimationData.h"
#include "levellib/enemies/MobileEntity.h"
#include "levellib/runtime/Point.h"

namespace ossar {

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
    virtual void Delete();
    virtual bool CanBeLord();
    virtual bool ImmuneToFear() { return false; }
    virtual int32_t GetMovementDirection() { return 0; }
    virtual int32_t Move() { return 0; }
    virtual void MoveSucceed(bool, bool) {}
    virtual void MoveFail() {}

    // Operations over the whole enemy list, from its front.
    static void ClearAllCoinsToDrop();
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
    int32_t BasicFlee(bool) { return 0; }
    void ImageFlipX(bool) {}
    int32_t GetAdjacentTileThatIsClosestToTarget(int32_t, int32_t, int32_t) { return 0; }
    int32_t GetClosestMovement(int32_t, int32_t, int32_t, bool, bool, bool, bool) { return 0; }
    int32_t BasicSeekNoTraps() { return 0; }
    int32_t RandomIncludeDiagonals(bool, bool) { return 0; }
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
    String shadowImageName;
    bool bounceOnMovementFail = true;
    int32_t beatsPerMove = 1;
    int32_t priority = 0;
    int32_t health = 1;
    bool miniboss = false;
    bool boss = false;
    String hitParticleName;
    std::array<AnimationTable, kAnimationKinds> animations{};
    int32_t hitTween = 5;
    int32_t hitShadowTween = 6;
    int32_t movementType = kMoveCustom;
    Ref<Sprite> swipeImage;
    Ref<Sprite> jumpDustImage;
    int32_t lastHitBeat = 0;
    String hitSound;
    String deathSound;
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
    String chaseSound;
    String crySound;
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
    // Beats left until the next move: a new enemy may move on its first beat.
    int32_t moveDelay = 1;
    Point movePoint;
    Point targetPoint;
    bool succeededThisBeat = false;
    bool triedThisBeat = false;
    bool movedThisBeat = false;
    int32_t stunCounter = 0;
};

}  // namespace ossar
