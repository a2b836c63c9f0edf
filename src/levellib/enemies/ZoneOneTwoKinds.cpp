// Construction of the kinds of the first two zones.
#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/Clone.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/FakeWall.h"
#include "levellib/enemies/Ghost.h"
#include "levellib/enemies/Ghoul.h"
#include "levellib/enemies/Golem.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/Mole.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Mushroom.h"
#include "levellib/enemies/MushroomLight.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/TarMonster.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/game/RunState.h"
#include "levellib/map/RNG.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
bool free(int32_t x, int32_t y) { return !IsWallAt(x, y, false); }

// The first of the four 2 x 2 squares around the cell whose two other cells are free.
int32_t squarePhase(int32_t x, int32_t y, int32_t drawn) {
    // The order of the tests settles ties: with every neighbour free the answer is 0. At (5, 5)
    // phase 0 needs (6, 5) and (6, 6) free.
    if (free(x + 1, y) && free(x + 1, y + 1)) return 0;
    if (free(x, y - 1) && free(x + 1, y - 1)) return 3;
    if (free(x - 1, y) && free(x - 1, y - 1)) return 2;
    if (free(x, y + 1) && free(x - 1, y + 1)) return 1;
    return drawn;
}

int32_t openSidePhase(int32_t x, int32_t y, int32_t drawn) {
    int32_t phase = drawn;
    if (free(x, y + 1)) phase = 1;
    // Tested last, so the cell above wins when both are free; with both walled the drawn phase
    // stays.
    if (free(x, y - 1)) phase = 0;
    return phase;
}

int32_t batLevel(int32_t level) {
    // Returns at once, so a level 1 raised to 2 here is not lowered again by the run-flag test
    // below.
    if (level == 1) return Harder() ? 2 : 1;
    // Levels 2 and 4 drop to 1 under any of these flags, except when the current level is -3000;
    // level 3 passes unchanged.
    if ((level == 2 || level == 4) && AnyRunFlag(0x4 | 0x80 | 0x100) && runState().currentLevel != -3000)
        return 1;
    return level;
}

// The wraith's variant: level 2 is the curse wraith.
void wraithVariant(Wraith& wraith) {
    // Wraith::New closes this preset with EndHiddenPreset, so the two calls have to stay paired.
    BeginHiddenPreset(wraith);
    if (wraith.level == 1) {
        SetSounds(wraith, u"wraithAttack", nullptr, u"wraithDeath");
        wraith.crySound = u"wraithCry";
        return;
    }
    // Every level but 1 ends up here, whereas Wraith::New sets doesNotAttack and the floor
    // reference for level 2 alone.
    SetSounds(wraith, nullptr, nullptr, u"cursewraithDeath");
    wraith.crySound = u"cursewraithCry";
}

// What Clone::New hands to InitEnemyFromXML beyond the usual arguments. The image points at a
// string literal, so copies of a look stay valid.
struct CloneLook {
    const char16_t* image;
    int32_t frameA;
    int32_t frameB;
};

CloneLook cloneLook(int32_t character) {
    // Indexed by character number, so the order of the rows matters: character 2 gets the aria
    // image.
    static const CloneLook kLooks[] = {
        {u"", -1, -1},
        {u"entities/clone_melody.png", 19, 23},
        {u"entities/clone_aria.png", -1, -1},
        {u"entities/clone_dorian.png", 25, 26},
        {u"entities/clone_eli.png", 26, 26},
        {u"entities/clone_monk.png", -1, -1},
        {u"entities/clone_dove.png", 20, 27},
        {u"entities/clone_coda.png", 26, 29},
        {u"entities/clone_bolt.png", -1, -1},
        {u"entities/clone_bard.png", -1, -1},
        {u"entities/clone_vudivire.png", 21, 26},
        {u"entities/clone_diamond.png", 24, 25},
        {u"entities/clone_mary.png", 19, 25},
        {u"entities/clone_tempo.png", 19, 24},
        {u"entities/clone_reaper.png", 19, 25},
    };
    // 14 is the index of the last row. Numbers outside 1 to 14 get row 0 instead of reading beyond
    // the table, and a new row needs this bound raised.
    if (character < 1 || character > 14) return kLooks[0];
    return kLooks[character];
}
}  // namespace

Ref<Slime> Slime::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // Only a requested 1 is replaced, by 2 or 3, and this has to happen before InitEnemyFromXML
    // takes the level.
    if (requested == 1 && Harder()) requested = RandomIntInRangeReplay(2, 3, -1);
    InitEnemyFromXML(*this, px, py, requested, u"slime");
    // Drawn even when the walls settle the phase, so the number of draws here does not depend on
    // the map. The choice after it reads the x, y and level members, so both lines follow
    // InitEnemyFromXML.
    phase = RandomIntInRange(0, 3);
    phase = level == 3 ? squarePhase(x, y, phase) : openSidePhase(x, y, phase);
    if (level == 2) ImageFlipDraw(*this);
    alwaysActive = true;
    SetSounds(*this, u"slimeAttack", u"slimeHit", u"slimeDeath");
    return self<Slime>();
}

Ref<Skeleton> Skeleton::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // Raises 1 and 2 to 3, while a requested 4 stays 4 and can still get the ice sound.
    if (runState().upgradeEnemies == 1 && requested <= 3) requested = 3;
    InitEnemyFromXML(*this, px, py, requested, u"skeleton");
    SetSounds(*this, u"skeletonAttack", u"skeletonHit", level == 4 ? u"iceBreak" : u"skeletonDeath");
    return self<Skeleton>();
}

Ref<Bat> Bat::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, batLevel(requested), u"bat");
    SetSounds(*this, u"batAttack", u"batHit", u"batDeath");
    return self<Bat>();
}

Ref<Monkey> Monkey::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // 1 becomes 2 and 3 becomes 4; an even level stays as requested.
    if (Harder() && (requested == 1 || requested == 3)) ++requested;
    InitEnemyFromXML(*this, px, py, requested, u"monkey");
    SetSounds(*this, nullptr, nullptr, level == 4 ? u"magicMonkeyDeath" : u"monkeyDeath");
    // Both copies are taken after InitEnemyFromXML and before DieAtOnce may run, so they hold the
    // values from set-up.
    releaseHealth = extraHealth;
    releaseCoins = coinsToDrop;
    // Flag 0x40 is enough alone, while 0x4 or 0x80 counts only in zone 4. The monkey is returned
    // either way, so a caller can receive one that DieAtOnce has already handled.
    if (AnyRunFlag(0x40) || (AnyRunFlag(0x4 | 0x80) && runState().currentZone == 4)) DieAtOnce(*this);
    return self<Monkey>();
}

Ref<Ghost> Ghost::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"ghost");
    if (sprite) {
        // Sets up a fade from the sprite's present alpha towards 0.4.
        sprite->targetAlpha = 0.4f;
        sprite->fadeFrames = 0;
        sprite->fadeCounter = 5;
        sprite->fadeStartAlpha = sprite->alpha;
    }
    playerDistances.fill(9999.0f);
    SetSounds(*this, u"ghostAttack", nullptr, u"ghostDeath");
    return self<Ghost>();
}

Ref<Zombie> Zombie::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"zombie");
    alwaysActive = true;
    // Gives the zombie a real direction from 0 to 3 in place of the field's initial -1.
    walkDirection = RandomIntInRange(0, 3);
    SetSounds(*this, u"zombieAttack", nullptr, u"zombieDeath");
    return self<Zombie>();
}

Ref<Wraith> Wraith::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"wraith");
    if (level == 2) doesNotAttack = true;
    wraithVariant(*this);
    // Has to follow wraithVariant, which picks the cry for the level.
    wraithCrySound = crySound;
    EndHiddenPreset(*this);
    EnemyReferences& references = enemyReferences();
    if (level == 2) references.floorCurseWraith = self<Enemy>();
    if (AnyRunFlag(0x10)) {
        coinsToDrop = 0;
        // A level 2 wraith was registered just above, so the shared reference is dropped before
        // Die and does not go on naming a dead wraith.
        ForgetIfReferenced(references.floorCurseWraith, this);
        Die();
    }
    return self<Wraith>();
}

Ref<ArmoredSkeleton> ArmoredSkeleton::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // A harder run caps the level here: 4 becomes 3, and 1 to 3 pass unchanged.
    if (Harder() && requested > 3) requested = 3;
    InitEnemyFromXML(*this, px, py, requested, u"armoredskeleton");
    frameOverride = 0;
    SetSounds(*this, u"skeletonAttack", u"skeletonHit", level == 4 ? u"iceBreak" : u"skeletonDeath");
    return self<ArmoredSkeleton>();
}

Ref<SkeletonMage> SkeletonMage::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // Replaces whatever level was requested, unlike the golem and armadillo, where only 1 is
    // raised.
    if (Harder()) requested = 3;
    InitEnemyFromXML(*this, px, py, requested, u"skeletonmage");
    effectImage = Sprite::New(u"particles/wind_gust.png");
    SetSounds(*this, u"skeletonAttack", u"skeletonHit", u"skeletonDeath");
    return self<SkeletonMage>();
}

Ref<Mushroom> Mushroom::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    if (Harder()) requested = 2;
    InitEnemyFromXML(*this, px, py, requested, u"mushroom");
    SetSounds(*this, nullptr, u"mushroomHit", u"mushroomDeath");
    return self<Mushroom>();
}

Ref<Golem> Golem::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    if (requested == 1 && Harder()) requested = 2;
    InitEnemyFromXML(*this, px, py, requested, u"golem");
    SetSounds(*this, u"golemAttack", u"golemHit", u"golemDeath");
    chaseSound = u"golemChase";
    return self<Golem>();
}

Ref<Armadillo> Armadillo::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    if (requested == 1 && Harder()) requested = 2;
    InitEnemyFromXML(*this, px, py, requested, u"armadillo");
    SetSounds(*this, u"armadilloAttack", u"armadilloHit", u"armadilloDeath");
    return self<Armadillo>();
}

Ref<Clone> Clone::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // Looked up first because the image and both frames are arguments of InitEnemyFromXML.
    const CloneLook look = cloneLook(FirstPlayerCharacter());
    InitEnemyFromXML(*this, px, py, requested, u"clone", look.image, look.frameA, look.frameB);
    SetSounds(*this, u"cloneAttack", nullptr, u"cloneDeath");
    return self<Clone>();
}

Ref<TarMonster> TarMonster::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"tarmonster");
    dormant = true;
    sheetImage = SpriteSheetImage(*this);
    // Read from the members after InitEnemyFromXML, not from the arguments.
    homeX = x;
    homeY = y;
    SetSounds(*this, u"tarMonsterAttack", nullptr, u"tarMonsterDeath");
    chaseSound = u"tarMonsterChase";
    releaseCoins = coinsToDrop;
    return self<TarMonster>();
}

Ref<Mole> Mole::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"mole");
    frameOverride = 0;
    // Takes no arguments and so works from the mole's own state, which is why it comes after
    // InitEnemyFromXML.
    if (!runState().levelModeFlag) PlaceDirtMound();
    SetSounds(*this, u"moleAttack", nullptr, u"moleDeath");
    if (AnyRunFlag(0x10)) DieAtOnce(*this);
    return self<Mole>();
}

Ref<Wight> Wight::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"wight");
    BeginHiddenPreset(*this);
    SetSounds(*this, u"wightAttack", nullptr, u"wightDeath");
    EndHiddenPreset(*this);
    // Comes after EndHiddenPreset, so the wight is not killed while the preset is still open.
    if (AnyRunFlag(0x10)) DieAtOnce(*this);
    return self<Wight>();
}

Ref<FakeWall> FakeWall::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"fakewall");
    dormant = true;
    if (level == 2) notOrdinary = true;
    SetSounds(*this, u"wallMonsterAttack", u"wallMonsterHit", u"wallMonsterDeath");
    chaseSound = u"wallMonsterChase";
    return self<FakeWall>();
}

Ref<MushroomLight> MushroomLight::New(int32_t px, int32_t py, int32_t requested, bool neverExplodes,
                                      bool alwaysExplodes) {
    Enemy::New();
    // Both ends count, so this is 1 chance in 26. The second draw past level 2 lifts it to 51 in
    // 676, about 7.5 percent.
    bool explodes = RandomIntInRange(0, 25) == 0;
    if (alwaysExplodes) explodes = true;
    if (runState().currentLevel > 2 && RandomIntInRange(0, 25) == 0) explodes = true;
    // Applied last, so neverExplodes wins even when alwaysExplodes is also set. The result must be
    // final here, since it picks the definition to load.
    if (neverExplodes) explodes = false;
    InitEnemyFromXML(*this, px, py, requested, explodes ? u"mushroom_exploding" : u"mushroom_light");
    exploding = explodes;
    PlainFlipDraw(*this);
    if (RandomIntInRange(0, 1) == 0) frameOverride = 1;
    MakeLight(*this, 3.0f, 3.0f, 0.5f);
    SetSounds(*this, nullptr, nullptr, u"mushroomLightHit");
    effectImage = ImageAtDepth(u"items/3x3_explosion.png", 1000.0f);
    CoinsByRunFlag(*this);
    return self<MushroomLight>();
}

// Ignores its position and level and loads no definition, so the fields keep what Enemy::New and
// their initializers gave them.
Ref<Ghoul> Ghoul::New(int32_t, int32_t, int32_t) {
    Enemy::New();
    return self<Ghoul>();
}

}  // namespace ossar
