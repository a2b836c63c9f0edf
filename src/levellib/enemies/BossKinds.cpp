// Construction of the boss kinds: King Conga, the shield boss, the chess pieces, the mole boss,
// the octopus boss with its tentacles, the bell boss with its bells, and the final boss.
#include <algorithm>
#include <array>
#include <vector>

#include "levellib/enemies/Bell.h"
#include "levellib/enemies/Bishop.h"
#include "levellib/enemies/Bonewaltzer.h"
#include "levellib/enemies/DeadRinger.h"
#include "levellib/enemies/DeathMetal.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Fortissimole.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/King.h"
#include "levellib/enemies/KingConga.h"
#include "levellib/enemies/Knight.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Octoboss.h"
#include "levellib/enemies/Pawn.h"
#include "levellib/enemies/Queen.h"
#include "levellib/enemies/Rook.h"
#include "levellib/enemies/Tentacle.h"
#include "levellib/game/RunState.h"
#include "levellib/map/SearchBound.h"
#include "levellib/runtime/InternedText.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
// Adds as unsigned so that an overflow wraps round; signed overflow would be undefined behaviour.
int32_t wrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// Depth 1 gives 0 and depth 3 gives 2; when Harder() holds it is 4 at any depth.
int32_t bossHealthBonus() { return Harder() ? 4 : wrappingAdd(runState().currentDepth, -1); }

void addBossHealth(Enemy& boss) {
    // The bonus goes on top of the extraHealth already there, so callers load the definition
    // first. Current health is then set to the whole total: 5 with a bonus of 2 makes both 7.
    boss.extraHealth = wrappingAdd(boss.extraHealth, bossHealthBonus());
    boss.health = boss.extraHealth;
}

// Harder() overrides the request, so a piece asked for at level 1 is then made at level 2.
int32_t chessLevel(int32_t requested) { return Harder() ? 2 : requested; }

void chessLight(Enemy& piece) { MakeLight(piece, 0.02f, 0.02f); }

// The definition at the chess level, the sounds and the faint light every piece has.
void setUpChessPiece(Enemy& piece, int32_t x, int32_t y, int32_t requested, const char16_t* name,
                     const char16_t* attack, const char16_t* hit, const char16_t* death) {
    // The definition is loaded at the adjusted level, not the requested one. A null sound name is
    // passed on as it is; most pieces have no hit sound.
    InitEnemyFromXML(piece, x, y, chessLevel(requested), name);
    SetSounds(piece, attack, hit, death);
    chessLight(piece);
}

// Levels for the inner tentacle pairs: c goes to the pair two cells from the boss, a to three
// cells and b to four. The outermost pair does not use this record.
struct TentacleLevels {
    int32_t a;
    int32_t b;
    int32_t c;
};

// Going deeper raises one pair at a time: b from 2 to 6 at depth 2, a from 3 to 7 at depth 3, c
// from 4 to 8 beyond that. Harder() gives the last row at once.
TentacleLevels tentacleLevels() {
    if (Harder()) return {7, 6, 8};
    const int32_t depth = runState().currentDepth;
    if (depth <= 1) return {3, 2, 4};
    if (depth == 2) return {3, 6, 4};
    if (depth == 3) return {7, 6, 4};
    return {7, 6, 8};
}

// A draw of 1..4 that differs from the ones taken; bounded, since normal floors need few tries.
constexpr int32_t kAttackRedrawLimit = 100000;

// At least one of the four values must still be free; with all of them taken, no draw could
// succeed.
int32_t drawUnusedAttack(const std::vector<int32_t>& taken) {
    SearchBound bound(u"Octoboss attack order", kAttackRedrawLimit);
    for (;;) {
        // Counted before each draw, so repeated hits on taken values use up the limit.
        bound.Try();
        const int32_t q = RandomIntInRange(1, 4);
        if (std::find(taken.begin(), taken.end(), q) == taken.end()) return q;
    }
}
}  // namespace

Ref<KingConga> KingConga::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"king_conga");
    SetSounds(*this, u"kingCongaAttack", u"kingCongaHit", u"kingCongaDeath");
    // The throne's cell is kept from the arguments because Die later resets the tile there,
    // wherever the boss has moved.
    homeX = px;
    homeY = py;
    // Read after the definition is loaded, since the sprite offset belongs to it.
    baseXOffset = Truncated(spriteXOffset);
    throneImage = ImageWithDepthOffset(u"entities/king_conga_throne.png", 40.0f);
    addBossHealth(*this);
    CoinsByRunFlag(*this);
    return self<KingConga>();
}

Ref<DeathMetal> DeathMetal::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"deathmetal");
    SetSounds(*this, u"deathMetal_attack", u"deathMetal_hit", u"deathMetal_death");
    frameOverride = 0;
    // No depth bonus is added to this boss's health, unlike King Conga's.
    CoinsByRunFlag(*this);
    return self<DeathMetal>();
}

Ref<Pawn> Pawn::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    setUpChessPiece(*this, px, py, requested, u"pawn", u"chessAttack", nullptr, u"chessDeath");
    startRow = y;
    CoinsByRunFlag(*this);
    return self<Pawn>();
}

Ref<Knight> Knight::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // The same condition that makes chessLevel return 2 for a request of 1 or 2, so the red swipe
    // goes with the level 2 knight. A change to one needs the other.
    const bool red = Harder() || requested == 2;
    setUpChessPiece(*this, px, py, requested, u"knight", u"chessAttack", nullptr, u"chessDeath");
    swipeImage =
        ImageWithDepthOffset(red ? u"swipes/swipe_knight_red.png" : u"swipes/swipe_knight.png", 1000.0f);
    hitTween = 0;
    hitShadowTween = 0;
    CoinsByRunFlag(*this);
    return self<Knight>();
}

Ref<Bishop> Bishop::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    setUpChessPiece(*this, px, py, requested, u"bishop", u"chessAttack", nullptr, u"chessDeath");
    CoinsByRunFlag(*this);
    return self<Bishop>();
}

Ref<Rook> Rook::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    setUpChessPiece(*this, px, py, requested, u"rook", u"chessAttack", nullptr, u"chessDeath");
    CoinsByRunFlag(*this);
    return self<Rook>();
}

Ref<Queen> Queen::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    setUpChessPiece(*this, px, py, requested, u"queen", u"queenAttack", nullptr, u"queenDeath");
    baseHeight = Truncated(spriteYOffset);
    CoinsByRunFlag(*this);
    return self<Queen>();
}

Ref<King> King::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // The king is the one piece here that passes a hit sound.
    setUpChessPiece(*this, px, py, requested, u"king", u"kingAttack", u"kingHit", u"kingDeath");
    baseHeight = Truncated(spriteYOffset);
    CoinsByRunFlag(*this);
    return self<King>();
}

Ref<Fortissimole> Fortissimole::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"fortissimole");
    SetSounds(*this, nullptr, u"fortissimoleVoHit", u"fortissimoleVoDeath");
    valueA = Truncated(spriteYOffset);
    // Eight is taken off before truncating: an offset of 20.5 gives 12 here and 20 in valueA.
    riseHeight = Truncated(spriteYOffset - 8.0f);
    chessLight(*this);
    valueB = 0;
    // One even draw picks between the two starting values: 0 gives 2, and 1 leaves 0.
    if (RandomIntInRange(0, 1) == 0) valueB = 2;
    addBossHealth(*this);
    return self<Fortissimole>();
}

Ref<Tentacle> Tentacle::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // The home cell comes from the arguments, while cellX and cellY below copy the position the
    // enemy has after its setup.
    homeX = px;
    homeY = py;
    InitEnemyFromXML(*this, px, py, requested, u"tentacle");
    xOffset = Truncated(spriteXOffset);
    tellImage = ImageAtDepth(u"entities/tentacle_tell.png", -991.0f);
    cellX = x;
    cellY = y;
    SetSounds(*this, u"tentacleAttack", u"tentacleHit", u"tentacleDeath");
    return self<Tentacle>();
}

Ref<Octoboss> Octoboss::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"coralriff");
    valueA = Truncated(spriteXOffset);
    const TentacleLevels l = tentacleLevels();
    addBossHealth(*this);
    // Each row is x offset, y offset and level. The rows mirror each other, so tentacles at equal
    // distance share a level; at depth 1 the levels from left to right are 5, 2, 3, 4, 4, 3, 2, 5.
    const int32_t places[8][3] = {{-5, 2, 5},  {-4, 1, l.b}, {-3, 1, l.a}, {-2, 0, l.c},
                                  {2, 0, l.c}, {3, 1, l.a},  {4, 1, l.b},  {5, 2, 5}};
    std::array<Ref<Tentacle>, 8> made;
    for (size_t i = 0; i < made.size(); ++i) {
        // The ossar:: prefix is needed because plain New means the member function here. The free
        // function makes the object, and the member then sets it up at its cell.
        made[i] = ossar::New<Tentacle>()->New(px + places[i][0], py + places[i][1], places[i][2]);
        tentacles[i] = made[i];
    }
    // The link back to the boss is set only once all eight exist, so a tentacle's own New cannot
    // rely on it.
    for (const Ref<Tentacle>& tentacle : made) tentacle->octopus = self<Enemy>();
    // Lights are made in an order of their own: the pair nearest the boss, the outermost pair,
    // then those at three and four cells.
    for (size_t i : {3u, 4u, 0u, 7u, 2u, 5u, 1u, 6u}) chessLight(*made[i]);
    // Numbers run from 1 at the far left to 8 at the far right, one above the array index.
    for (size_t i = 0; i < made.size(); ++i) made[i]->number = static_cast<int32_t>(i) + 1;
    // The order has eight entries: 0, the values 1 to 4 shuffled, 5 and 6 in either order, and 7
    // last.
    attackOrder.assign(1, 0);
    std::vector<int32_t> taken;
    // Each draw sees the ones before it. Draws of 3, 1, 3, 4, 2 reject the second 3 and leave 3,
    // 1, 4, 2.
    for (int32_t i = 0; i < 4; ++i) taken.push_back(drawUnusedAttack(taken));
    attackOrder.insert(attackOrder.end(), taken.begin(), taken.end());
    // A single draw settles both entries, so 5 and 6 each appear exactly once.
    const bool sixFirst = RandomIntInRange(0, 1) == 1;
    attackOrder.push_back(sixFirst ? 6 : 5);
    attackOrder.push_back(sixFirst ? 5 : 6);
    attackOrder.push_back(7);
    SetSounds(*this, u"coralriffAttack", u"coralriffHit", u"coralriffDeath");
    CoinsByRunFlag(*this);
    return self<Octoboss>();
}

Ref<Bell> Bell::New(int32_t px, int32_t py, int32_t number) {
    Enemy::New();
    bellNumber = number;
    // Die reads this flag to kill the remaining enemies; the fifth bell is also the one made at
    // level 2.
    endsFight = number == 5;
    notOrdinary = true;
    // Keeps bells out of the poltergeist's search for enemies around a player. Both flags are set
    // before the definition is loaded.
    crateLike = true;
    InitEnemyFromXML(*this, px, py, endsFight ? 2 : 1, u"bell");
    // The name is put together at run time, so bell 3 gets deadRingerBell3.
    deathSound = InternText(u"deadRingerBell" + fromInt(number));
    // Die takes the bell out of this list again.
    levelLists().bells.Add(self<Bell>());
    return self<Bell>();
}

Ref<DeadRinger> DeadRinger::New(int32_t px, int32_t py, int32_t requested, const Ref<Bell>& bell1,
                                const Ref<Bell>& bell2, const Ref<Bell>& bell3, const Ref<Bell>& bell4) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"dead_ringer");
    SetSounds(*this, nullptr, u"deadRingerHit", u"deadRingerDeath");
    if (px > 0) targetBell = 1;
    // The fifth slot starts empty because only four bells are passed in; Die tests it before using
    // it.
    bells = {bell1, bell2, bell3, bell4, Link<Bell>()};
    // Keeps the sprite from the definition as the first image, so this has to follow the load.
    imageA = sprite;
    imageB = Sprite::New(u"entities/dead_ringer_hammer.png");
    imageC = Sprite::New(u"entities/dead_ringer_charge.png");
    imageD = Sprite::New(u"swipes/swipe_dead_ringer.png");
    return self<DeadRinger>();
}

Ref<Bonewaltzer> Bonewaltzer::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"bonewaltzer");
    // Shared with the rest of the level; Die clears it so that it does not outlast the fight.
    enemyReferences().finalBoss = self<Enemy>();
    iceBlastImage = ImageWithDepthOffset(u"spells/ice_blast.png", 1000.0f);
    // The depth is relative to the boss's stored offset, ten above it, so that value must be
    // loaded first.
    shieldImage = ImageWithDepthOffset(u"entities/ossarshield.png", static_cast<float>(storedZOffset + 10));
    baseOffset = Truncated(spriteXOffset);
    // Tests the level the enemy ended up with, not the request. Level 1 is raised onto the stage,
    // level 2 casts at an interval of 10 instead of 12, and other levels get neither.
    if (level == 1) {
        RaiseOntoStage(*this);
    } else if (level == 2) {
        spellInterval = 10;
    }
    SetSounds(*this, u"bonewaltzerAttack", u"bonewaltzerHit", u"bonewaltzerDeath");
    return self<Bonewaltzer>();
}

}  // namespace ossar
