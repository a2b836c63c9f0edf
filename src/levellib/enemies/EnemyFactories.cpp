/*
 * Makes enemies from numeric type ids, from the side of the map they stand on, or from random
 * draws. MakeEnemyByType hands an id to helpers that each know a range of ids; a helper answers
 * null for an id it doesn't know, which sends the search on, and a level 1 Slime ends it.
 * Minibosses asked for by shape get their level from the run state instead of the id. The
 * functions that draw do so in a fixed order, and moving a draw would change what later draws give
 * for the same random sequence.
 */
#include "levellib/enemies/EnemyFactories.h"

#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Banshee.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/BatMiniboss.h"
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/Bishop.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Cauldron.h"
#include "levellib/enemies/Clone.h"
#include "levellib/enemies/Devil.h"
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/ElectricMage.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/FakeWall.h"
#include "levellib/enemies/FireElemental.h"
#include "levellib/enemies/Fortissimole.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/Ghast.h"
#include "levellib/enemies/Ghost.h"
#include "levellib/enemies/Ghoul.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Golem.h"
#include "levellib/enemies/Gorgon.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/Hellhound.h"
#include "levellib/enemies/IceElemental.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/Knight.h"
#include "levellib/enemies/LevelPasses.h"
#include "levellib/enemies/Lich.h"
#include "levellib/enemies/MetroGnome.h"
#include "levellib/enemies/Minotaur.h"
#include "levellib/enemies/Mole.h"
#include "levellib/enemies/Mommy.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Mummy.h"
#include "levellib/enemies/Mushroom.h"
#include "levellib/enemies/MushroomLight.h"
#include "levellib/enemies/Nightmare.h"
#include "levellib/enemies/Ogre.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Pawn.h"
#include "levellib/enemies/Pixie.h"
#include "levellib/enemies/Queen.h"
#include "levellib/enemies/Rook.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/Shopkeeper.h"
#include "levellib/enemies/ShopkeeperGhost.h"
#include "levellib/enemies/ShoveMonster.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/enemies/Skull.h"
#include "levellib/enemies/SleepingGoblin.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/Spider.h"
#include "levellib/enemies/TarMonster.h"
#include "levellib/enemies/TrapCauldron.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/enemies/WaterBall.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/enemies/Yeti.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/Trap.h"

namespace ossar {

namespace {
// Two steps: the object is allocated, then its own New method sets it up and returns the reference
// passed on. A Kind used here needs a New that takes x, y and level.
template <class Kind>
Ref<Enemy> make(int32_t x, int32_t y, int32_t level) {
    return ossar::New<Kind>()->New(x, y, level);
}

// Ids with consecutive levels: the level is the distance from the first id plus one.
template <class Kind>
Ref<Enemy> makeRun(int32_t x, int32_t y, int32_t typeId, int32_t firstId) {
    // For example, id 104 in a run starting at 103 gives level 2. Nothing here checks the upper
    // end, so the caller's id test is what keeps the level in range.
    return make<Kind>(x, y, typeId - firstId + 1);
}

// The level is fixed at 1; the flags tell the two ids apart, with 117 setting never and 118
// setting always.
Ref<Enemy> makeMushroomLight(int32_t x, int32_t y, bool never, bool always) {
    return ossar::New<MushroomLight>()->New(x, y, 1, never, always);
}

Ref<Enemy> makeShopkeeper(int32_t x, int32_t y, int32_t type) {
    return ossar::New<Shopkeeper>()->New(x, y, type, false);
}

// Negative ids arrive here too, because MakeEnemyLowIds only tests for less than 100; they match
// no line and give null, as do 17 to 99.
Ref<Enemy> makeZoneOne(int32_t x, int32_t y, int32_t id) {
    if (id >= 0 && id <= 2) return makeRun<Slime>(x, y, id, 0);
    if (id >= 3 && id <= 5) return makeRun<Skeleton>(x, y, id, 3);
    if (id >= 6 && id <= 8) return makeRun<Bat>(x, y, id, 6);
    if (id == 9 || id == 10) return makeRun<Monkey>(x, y, id, 9);
    if (id == 11) return make<Ghost>(x, y, 1);
    if (id == 12) return make<Zombie>(x, y, 1);
    if (id == 13) return make<Wraith>(x, y, 1);
    if (id >= 14 && id <= 16) return makeRun<TrapChest>(x, y, id, 14);
    return nullptr;
}

Ref<Enemy> makeZoneTwo(int32_t x, int32_t y, int32_t id) {
    if (id >= 100 && id <= 102) return makeRun<ArmoredSkeleton>(x, y, id, 100);
    if (id >= 103 && id <= 105) return makeRun<SkeletonMage>(x, y, id, 103);
    if (id == 106 || id == 107) return makeRun<Mushroom>(x, y, id, 106);
    if (id == 108 || id == 109) return makeRun<Golem>(x, y, id, 108);
    if (id == 110 || id == 111) return makeRun<Armadillo>(x, y, id, 110);
    if (id == 112) return make<Clone>(x, y, 1);
    if (id == 113) return make<TarMonster>(x, y, 1);
    if (id == 114) return make<Mole>(x, y, 1);
    if (id == 115) return make<Wight>(x, y, 1);
    if (id == 116) return make<FakeWall>(x, y, 1);
    if (id == 117) return makeMushroomLight(x, y, true, false);
    if (id == 118) return makeMushroomLight(x, y, false, true);
    return nullptr;
}

Ref<Enemy> makeZoneThree(int32_t x, int32_t y, int32_t id) {
    // These two ids run against the levels: 200 is level 5 and 201 is level 4, so makeRun can't
    // serve them. Levels 1 to 3 are ids 0 to 2.
    if (id == 200) return make<Slime>(x, y, 5);
    if (id == 201) return make<Slime>(x, y, 4);
    if (id >= 202 && id <= 204) return makeRun<SkeletonKnight>(x, y, id, 202);
    if (id == 205) return make<FireElemental>(x, y, 1);
    if (id == 206) return make<IceElemental>(x, y, 1);
    if (id == 207 || id == 208) return makeRun<Goblin>(x, y, id, 207);
    if (id == 209 || id == 210) return makeRun<Beetle>(x, y, id, 209);
    if (id == 211) return make<Hellhound>(x, y, 1);
    if (id == 212) return make<ShoveMonster>(x, y, 1);
    if (id == 213) return make<Yeti>(x, y, 1);
    if (id == 214) return make<Ghast>(x, y, 1);
    if (id == 215 || id == 216) return makeRun<TrapCauldron>(x, y, id, 215);
    if (id == 217 || id == 218) return makeRun<Cauldron>(x, y, id, 217);
    // The second ShoveMonster level sits apart from the first, which is id 212, so each has a line
    // of its own.
    if (id == 219) return make<ShoveMonster>(x, y, 2);
    return nullptr;
}

// Receives every id from 300 up, as MakeEnemyLowIds sets no upper limit. The null for ids outside
// 300 to 325 is what lets MakeEnemyHighIds have its turn.
Ref<Enemy> makeZoneFour(int32_t x, int32_t y, int32_t id) {
    switch (id) {
        case 300:
            return make<GoblinBomber>(x, y, 1);
        case 301:
            return make<SleepingGoblin>(x, y, 1);
        case 302:
            // Carries on from ids 6 to 8, which are Bat levels 1 to 3. The level 3 Armadillo and
            // Golem below likewise follow on from ids in the hundreds.
            return make<Bat>(x, y, 4);
        case 303:
            return make<Armadillo>(x, y, 3);
        case 304:
        case 305:
            return makeRun<Blademaster>(x, y, id, 304);
        case 306:
            return make<Ghoul>(x, y, 1);
        case 307:
            return make<Golem>(x, y, 3);
        case 308:
            return make<Harpy>(x, y, 1);
        case 309:
        case 310:
        case 311:
            return makeRun<Lich>(x, y, id, 309);
        case 312:
        case 313:
            // Continues the levels of ids 9 and 10: 312 gives 3 and 313 gives 4.
            return make<Monkey>(x, y, id - 309);
        case 314:
            return make<Pixie>(x, y, 1);
        case 315:
        case 316:
        case 317:
            return makeRun<Sarcophagus>(x, y, id, 315);
        case 318:
            return make<Spider>(x, y, 1);
        case 319:
        case 320:
            return makeRun<Warlock>(x, y, id, 319);
        case 321:
            return make<Mummy>(x, y, 1);
        case 322:
        case 323:
        case 324:
        case 325:
            // Ids 322 to 325 give types 1 to 4. The same subtraction in makeMiniboss carries on
            // with 5 and 6, so the two must change together.
            return ossar::New<Gargoyle>()->New(x, y, id - 321);
        default:
            return nullptr;
    }
}

// Also covers 326 and 327, which lie in the three hundreds but get null from makeZoneFour and so
// reach this switch.
Ref<Enemy> makeMiniboss(int32_t x, int32_t y, int32_t id) {
    switch (id) {
        case 326:
        case 327:
            return ossar::New<Gargoyle>()->New(x, y, id - 321);
        case 400:
        case 401:
            return makeRun<BatMiniboss>(x, y, id, 400);
        case 402:
        case 403:
        case 404:
            return makeRun<Dragon>(x, y, id, 402);
        case 405:
        case 406:
            return makeRun<Banshee>(x, y, id, 405);
        case 407:
        case 408:
            return makeRun<Minotaur>(x, y, id, 407);
        case 409:
        case 410:
            return makeRun<Nightmare>(x, y, id, 409);
        case 411:
            return make<Mommy>(x, y, 1);
        case 412:
            return make<Ogre>(x, y, 1);
        case 413:
        case 414:
            return makeRun<MetroGnome>(x, y, id, 413);
        case 415:
            // Level 4 is outside the run 402 to 404, since the ids between belong to other kinds.
            return make<Dragon>(x, y, 4);
        default:
            return nullptr;
    }
}

// The last helper tried for an id outside the seven hundreds; its null leads to the Slime in
// MakeEnemyByType.
Ref<Enemy> makeShopAndBoss(int32_t x, int32_t y, int32_t id) {
    switch (id) {
        case 600:
        case 601:
        case 602:
        case 603:
            // Ids 600 to 603 become types 1 to 4. Type 5 is id 605, because 604 is taken by the
            // ShopkeeperGhost.
            return makeShopkeeper(x, y, id - 599);
        case 604:
            return ossar::New<ShopkeeperGhost>()->New(x, y, 1);
        case 605:
            return makeShopkeeper(x, y, 5);
        case 504:
            return make<Fortissimole>(x, y, 1);
        case 800:
        case 801:
            return makeRun<Pawn>(x, y, id, 800);
        case 802:
        case 803:
            return makeRun<Knight>(x, y, id, 802);
        case 804:
        case 805:
            return makeRun<Bishop>(x, y, id, 804);
        case 806:
        case 807:
            return makeRun<Rook>(x, y, id, 806);
        case 808:
        case 809:
            return makeRun<Queen>(x, y, id, 808);
        default:
            return nullptr;
    }
}

// Gaps such as 703 and 707 to 709 give null, and MakeEnemyHighIds returns that null without trying
// the other helpers.
Ref<Enemy> makeZoneFive(int32_t x, int32_t y, int32_t id) {
    switch (id) {
        case 700:
            return make<Skeleton>(x, y, 4);
        case 701:
            return make<Skull>(x, y, 1);
        case 712:
        case 713:
        case 714:
            // Ids 712 to 714 give levels 2 to 4, following level 1 at id 701.
            return make<Skull>(x, y, id - 710);
        case 702:
            return make<WaterBall>(x, y, 1);
        case 704:
        case 705:
        case 706:
            return makeRun<ElectricMage>(x, y, id, 704);
        case 710:
            return make<Gorgon>(x, y, 1);
        case 711:
            return make<ZombieElectric>(x, y, 1);
        case 715:
            return make<ArmoredSkeleton>(x, y, 4);
        case 716:
            return make<SkeletonKnight>(x, y, 4);
        case 717:
            return make<EvilEye>(x, y, 1);
        case 718:
            return make<Gorgon>(x, y, 2);
        case 719:
            return make<EvilEye>(x, y, 2);
        case 720:
        case 721:
        case 722:
            return makeRun<Orc>(x, y, id, 720);
        case 723:
        case 724:
            return makeRun<Devil>(x, y, id, 723);
        case 725:
            return make<Slime>(x, y, 6);
        case 726:
            return make<Wraith>(x, y, 2);
        case 727:
            return make<TrapChest>(x, y, 4);
        case 728:
            return make<FakeWall>(x, y, 2);
        case 729:
        case 730:
            // Ids 729 and 730 give levels 7 and 8, after level 6 at id 725.
            return make<Slime>(x, y, id - 722);
        case 731:
        case 732:
            // Ids 731 and 732 give levels 5 and 6. Level 4 is id 727, and levels 1 to 3 are ids 14
            // to 16.
            return make<TrapChest>(x, y, id - 726);
        case 733:
            return make<WaterBall>(x, y, 2);
        default:
            return nullptr;
    }
}

// The level of the random kind, drawn after the object is made and before its New.
template <class Kind>
Ref<Enemy> makeDrawnLevel(int32_t x, int32_t y, int32_t highest) {
    Ref<Kind> enemy = ossar::New<Kind>();
    // With a highest level of 1 no number is drawn, so such kinds leave the random sequence
    // untouched.
    const int32_t level = highest > 1 ? RandomIntInRange(1, highest) : 1;
    return enemy->New(x, y, level);
}

// Step 1 of the miniboss level: later floors and deep bat, dragon and minotaur shapes.
int32_t minibossBaseLevel(int32_t shape) {
    const RunState& run = runState();
    // From depth 2 these three shapes count as second-level ones on any floor; the other shapes
    // still depend on the floor.
    const bool deepShape = run.currentDepth >= 2 && (shape == 400 || shape == 402 || shape == 407);
    const bool second = run.currentLevel >= 3 || (run.allZonesMode && run.currentLevel == 2) || deepShape;
    if (!second) return 1;
    // Level 3 needs both zone 3 and a true `second`: shape 402 on floor 1 at depth 1 has already
    // returned 1, even in zone 3.
    return shape == 402 && run.currentZone == 3 ? 3 : 2;
}

// Each step overwrites the one before, so the order decides the result. For shape 402 in zone 5 at
// depth 4, the level is first drawn as 2 or 3, then a second draw may make it 4, and a variant
// flag can still replace that.
int32_t minibossLevel(int32_t shape) {
    const RunState& run = runState();
    int32_t level = minibossBaseLevel(shape);
    if (run.currentDepth >= 4) {
        // Shapes 405 and 409 are absent from the deep shapes above, so this is what raises them on
        // early floors.
        if (shape == 405 || shape == 409) level = 2;
        // Replaces the base level completely, including the 3 given in zone 3.
        if (shape == 402) level = RandomIntInRange(2, 3);
    }
    // The draw stands last in the condition, so it is made only for shape 402 in zone 5.
    if (run.currentZone == 5 && shape == 402 && RandomIntInRange(0, 1) == 0) level = 4;
    // The flags come after the draws, which are therefore used up even when their result is
    // discarded. If both flags are set, B wins with level 2.
    if (run.minibossVariantA) level = 1;
    if (run.minibossVariantB) level = 2;
    return level;
}
}  // namespace

Ref<Enemy> MakeEnemyLowIds(int32_t x, int32_t y, int32_t typeId) {
    if (typeId < 100) return makeZoneOne(x, y, typeId);
    if (typeId < 200) return makeZoneTwo(x, y, typeId);
    if (typeId < 300) return makeZoneThree(x, y, typeId);
    return makeZoneFour(x, y, typeId);
}

Ref<Enemy> MakeEnemyHighIds(int32_t x, int32_t y, int32_t typeId) {
    // The seven hundreds are settled here alone. Other ids try the minibosses first and then the
    // shop and boss ids.
    if (typeId >= 700 && typeId < 800) return makeZoneFive(x, y, typeId);
    if (Ref<Enemy> enemy = makeMiniboss(x, y, typeId)) return enemy;
    return makeShopAndBoss(x, y, typeId);
}

// An id that no helper knows, such as 500, passes through both halves and comes out as a level 1
// Slime rather than null.
Ref<Enemy> MakeEnemyByType(int32_t x, int32_t y, int32_t typeId) {
    if (Ref<Enemy> enemy = MakeEnemyLowIds(x, y, typeId)) return enemy;
    if (Ref<Enemy> enemy = MakeEnemyHighIds(x, y, typeId)) return enemy;
    return make<Slime>(x, y, 1);
}

Ref<Enemy> MakeEnemy205Or206BySide(int32_t x, int32_t y) {
    // Gives a FireElemental on the hot side and an IceElemental elsewhere.
    return MakeEnemyByType(x, y, Level::IsHotSideAt(x, y) ? 205 : 206);
}

Ref<Enemy> MakeEnemy209Or210BySide(int32_t x, int32_t y) {
    // Both ids are Beetles: level 1 on the hot side, level 2 elsewhere.
    return MakeEnemyByType(x, y, Level::IsHotSideAt(x, y) ? 209 : 210);
}

Ref<Enemy> MakeEnemy211Or213BySide(int32_t x, int32_t y) {
    // A Hellhound on the hot side, a Yeti elsewhere.
    return MakeEnemyByType(x, y, Level::IsHotSideAt(x, y) ? 211 : 213);
}

// Matches ids 200 and 201, built directly instead of through the id search.
Ref<Enemy> MakeSlime(int32_t x, int32_t y) { return make<Slime>(x, y, Level::IsHotSideAt(x, y) ? 5 : 4); }

Ref<Enemy> MakeCauldron(int32_t x, int32_t y) {
    // One draw is made in either case, and only a 0 swaps the plain cauldron for the TrapCauldron.
    if (RandomIntInRange(0, 20) == 0) return make<TrapCauldron>(x, y, 1);
    return make<Cauldron>(x, y, 1);
}

// Draws the kind first and then, for kinds with more than one level here, the level. The highest
// level given can be lower than what the ids reach: a Skull stops at 3, though id 714 makes level
// 4. A new kind needs its own case and a wider range in the draw.
Ref<Enemy> MakeRandomEnemy(int32_t x, int32_t y) {
    switch (RandomIntInRange(0, 18)) {
        case 0:
            return makeDrawnLevel<Skeleton>(x, y, 3);
        case 1:
            return makeDrawnLevel<Slime>(x, y, 6);
        case 2:
            return makeDrawnLevel<ArmoredSkeleton>(x, y, 3);
        case 3:
            return makeDrawnLevel<Goblin>(x, y, 2);
        case 4:
            return makeDrawnLevel<Ghost>(x, y, 1);
        case 5:
            return makeDrawnLevel<Pixie>(x, y, 1);
        case 6:
            return makeDrawnLevel<Armadillo>(x, y, 3);
        case 7:
            return makeDrawnLevel<Blademaster>(x, y, 2);
        case 8:
            return makeDrawnLevel<ElectricMage>(x, y, 3);
        case 9:
            return makeDrawnLevel<EvilEye>(x, y, 2);
        case 10:
            return makeDrawnLevel<Golem>(x, y, 3);
        case 11:
            return makeDrawnLevel<Harpy>(x, y, 1);
        case 12:
            return makeDrawnLevel<Yeti>(x, y, 1);
        case 13:
            return makeDrawnLevel<Lich>(x, y, 3);
        case 14:
            return makeDrawnLevel<Mushroom>(x, y, 2);
        case 15:
            return makeDrawnLevel<Orc>(x, y, 3);
        case 16:
            return makeDrawnLevel<Warlock>(x, y, 2);
        case 17:
            return makeDrawnLevel<Skull>(x, y, 3);
        // Takes the draw of 18, the one value without a case.
        default:
            return makeDrawnLevel<SkeletonMage>(x, y, 3);
    }
}

Ref<Enemy> PlaceMinibossOfShapeAt(int32_t shape, int32_t x, int32_t y) {
    // Worked out before the switch for every shape, though 411 and 412 ignore it and stay at level
    // 1 even under variant B.
    const int32_t level = minibossLevel(shape);
    switch (shape) {
        case 402:
            return make<Dragon>(x, y, level);
        case 400:
            return make<BatMiniboss>(x, y, level);
        case 405:
            return make<Banshee>(x, y, level);
        case 409:
            return make<Nightmare>(x, y, level);
        case 407:
            return make<Minotaur>(x, y, level);
        case 412:
            return make<Ogre>(x, y, 1);
        case 411:
            return make<Mommy>(x, y, 1);
        // Any shape not listed becomes a MetroGnome at the computed level, so a mistyped shape
        // doesn't show up as null.
        default:
            return make<MetroGnome>(x, y, level);
    }
}

Ref<Gargoyle> PlaceGargoyleAt(int32_t x, int32_t y) {
    // The type is drawn before the tile is checked, so a refused tile still uses up a draw. Type
    // 6, which id 327 makes, is not in this range.
    const int32_t type = RandomIntInRange(1, 5);
    return PlaceGargoyleOfTypeAt(x, y, type);
}

// Returns null, with nothing made, when one of the four tile checks refuses the place, so callers
// must expect that. The Gargoyle ids in MakeEnemyByType do not go through these checks. The type
// is passed on without a range test.
Ref<Gargoyle> PlaceGargoyleOfTypeAt(int32_t x, int32_t y, int32_t type) {
    if (Level::IsSolidEntityAt(x, y, false)) return nullptr;
    if (GetExitDestination(x, y)->x != -4) return nullptr;
    if (Trap::GetTrapAt(x, y)) return nullptr;
    if (Level::IsLiquidAt(x, y)) return nullptr;
    // Built without the make helper, which returns a Ref<Enemy> and would lose the Gargoyle type
    // promised here.
    return ossar::New<Gargoyle>()->New(x, y, type);
}

}  // namespace ossar
