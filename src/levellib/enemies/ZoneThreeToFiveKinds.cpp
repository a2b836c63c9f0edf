// Construction of the kinds of zones 3 to 5.
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Devil.h"
#include "levellib/enemies/ElectricMage.h"
#include "levellib/enemies/EnemyDefinitions.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/FireElemental.h"
#include "levellib/enemies/Ghast.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Gorgon.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/Hellhound.h"
#include "levellib/enemies/IceElemental.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Lich.h"
#include "levellib/enemies/Mummy.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Pixie.h"
#include "levellib/enemies/Poltergeist.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/ShoveMonster.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/Skull.h"
#include "levellib/enemies/SleepingGoblin.h"
#include "levellib/enemies/Spider.h"
#include "levellib/enemies/ToughSarcophagus.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/enemies/WaterBall.h"
#include "levellib/enemies/Yeti.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/enemies/ZombieSnake.h"
#include "levellib/game/RunState.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
// When Harder() holds, the request is replaced outright, so the level can go down as well as up:
// harderTo(1, 3) and harderTo(5, 3) both give 3. Otherwise the request passes through unchanged.
int32_t harderTo(int32_t requested, int32_t value) { return Harder() ? value : requested; }
// Under Harder() this can only lower a level: with a cap of 3, a request of 5 becomes 3 and a
// request of 2 stays 2.
int32_t harderAtMost(int32_t requested, int32_t cap) { return Harder() && requested > cap ? cap : requested; }
// The counterpart that can only raise a level: with a floor of 3, a request of 1 becomes 3 under
// Harder() and a request of 4 stays 4.
int32_t harderAtLeast(int32_t requested, int32_t floor) {
    return Harder() && requested < floor ? floor : requested;
}
// Touches a request of exactly 1 and leaves other levels alone even under Harder(). With value 2,
// a 1 becomes 2 while a 3 stays 3, where harderTo would have pulled the 3 down to 2.
int32_t harderFromOne(int32_t requested, int32_t value) {
    return requested == 1 ? harderTo(1, value) : requested;
}
}  // namespace

// Shows the order the other constructions here follow: Enemy::New() first, then InitEnemyFromXML
// with the level already adjusted, then the settings particular to the kind. Flags are assigned
// after both calls, so the values written here stand whatever those calls stored. The second and
// third sound slots deliberately share one name, so a change to the death sound has to be made in
// both.
Ref<SkeletonKnight> SkeletonKnight::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderAtLeast(requested, 3), u"skeletonknight");
    blinkEnabled = false;
    pushOutward = true;
    SetSounds(*this, u"skeletonKnightAttack", u"skeletonKnightDeath", u"skeletonKnightDeath");
    return self<SkeletonKnight>();
}

Ref<FireElemental> FireElemental::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"fireelemental");
    SetSounds(*this, u"elementalFireAttack", u"elementalFireHit", u"elementalFireDeath");
    return self<FireElemental>();
}

Ref<IceElemental> IceElemental::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"iceelemental");
    SetSounds(*this, u"elementalIceAttack", u"elementalIceHit", u"elementalIceDeath");
    return self<IceElemental>();
}

Ref<Goblin> Goblin::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // Under Harder() the result is level 2 whatever was requested, since harderTo ignores the
    // request then.
    InitEnemyFromXML(*this, px, py, harderTo(requested, 2), u"goblin");
    // Entries start at a large value instead of zero, so a slot that has not been written yet
    // reads as far away and not as a player on the same tile.
    playerDistances.fill(9999.0f);
    pushOutward = true;
    SetSounds(*this, u"goblinAttack", u"goblinHit", u"goblinDeath");
    return self<Goblin>();
}

Ref<Beetle> Beetle::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"beetle");
    pushOutward = true;
    SetSounds(*this, u"beetleAttack", u"beetleHit", u"beetleDeath");
    return self<Beetle>();
}

Ref<Hellhound> Hellhound::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"hellhound");
    pushOutward = true;
    // The null second slot leaves this kind without a hit sound name; the slots run attack, hit,
    // death, as the goblin's names show.
    SetSounds(*this, u"hellhoundAttack", nullptr, u"hellhoundDeath");
    return self<Hellhound>();
}

Ref<ShoveMonster> ShoveMonster::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // A floor and not a replacement: a request of 1 becomes 2 under Harder(), but a request of 3
    // is kept.
    InitEnemyFromXML(*this, px, py, harderAtLeast(requested, 2), u"shovemonster");
    doesNotAttack = true;
    pushOutward = true;
    SetSounds(*this, nullptr, nullptr, u"shovemonsterDeath");
    return self<ShoveMonster>();
}

Ref<Yeti> Yeti::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"yeti");
    pushOutward = true;
    SetSounds(*this, u"yetiAttack", nullptr, u"yetiDeath");
    return self<Yeti>();
}

Ref<Ghast> Ghast::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"ghast");
    // The sounds are set between the begin and end calls of the hidden preset. Keep the pair
    // balanced here; Poltergeist makes only the first call and sets its own hiding flag.
    BeginHiddenPreset(*this);
    SetSounds(*this, u"ghastAttack", nullptr, u"ghastDeath");
    EndHiddenPreset(*this);
    // Comes after the rest of the setup, so DieAtOnce acts on an enemy with its level and sounds
    // in place. The reference is returned in either case, so a caller must be ready for an enemy
    // on which DieAtOnce has already run.
    if (AnyRunFlag(0x10)) DieAtOnce(*this);
    return self<Ghast>();
}

Ref<GoblinBomber> GoblinBomber::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"goblin_bomber");
    doesNotAttack = true;
    // An attack sound is named although doesNotAttack is set, unlike ShoveMonster, which leaves
    // that slot null.
    SetSounds(*this, u"goblinAttack", nullptr, u"goblinDeath");
    return self<GoblinBomber>();
}

Ref<SleepingGoblin> SleepingGoblin::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"sleeping_goblin");
    frameOverride = 4;
    SetSounds(*this, u"goblinAttack", u"goblinHit", u"goblinDeath");
    return self<SleepingGoblin>();
}

Ref<Blademaster> Blademaster::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // Only a request of 1 changes under Harder(), to 2; a request of 2 or 3 reaches the definition
    // as it is.
    InitEnemyFromXML(*this, px, py, harderFromOne(requested, 2), u"blademaster");
    SetSounds(*this, u"blademasterAttackNear", u"blademasterHit", u"blademasterDeath");
    return self<Blademaster>();
}

Ref<Harpy> Harpy::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"harpy");
    alwaysActive = true;
    SetSounds(*this, u"harpyAttack", u"harpyHit", u"harpyDeath");
    return self<Harpy>();
}

Ref<Lich> Lich::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTo(requested, 3), u"lich");
    effectImage = Sprite::New(u"particles/wind_gust.png");
    // Shares the skeleton sound names, so changing what those names play affects this kind as
    // well.
    SetSounds(*this, u"skeletonAttack", u"skeletonHit", u"skeletonDeath");
    return self<Lich>();
}

Ref<Pixie> Pixie::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"pixie");
    passesThroughOccupants = true;
    effectImage = ImageAtDepth(u"items/3x3_explosion.png", 1000.0f);
    MakeLight(*this, 1.5f, 1.5f);
    // The single sound sits in the second slot, where other kinds put their hit sound, although
    // its name says attack. The first and third slots stay null.
    SetSounds(*this, nullptr, u"pixieAttack", nullptr);
    return self<Pixie>();
}

Ref<Sarcophagus> Sarcophagus::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTo(requested, 3), u"sarcophagus");
    // Joins the level-wide list once its definition is loaded, so code that walks
    // levelLists().sarcophagi can find it. ToughSarcophagus does not join that list.
    levelLists().sarcophagi.Add(self<Sarcophagus>());
    SetSounds(*this, nullptr, u"sarcophagusHit", u"sarcophagusDeath");
    return self<Sarcophagus>();
}

// The third argument is a type id here, not a level: the definition is loaded at level 1 every
// time, and Harder() plays no part.
Ref<ToughSarcophagus> ToughSarcophagus::New(int32_t px, int32_t py, int32_t typeId) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, 1, u"toughsarcophagus");
    SetSounds(*this, nullptr, u"sarcophagusHit", u"sarcophagusDeath");
    uncounted = true;
    // Assigned after InitEnemyFromXML so that the caller's id is the one that stays, whatever the
    // definition stored before.
    enemyTypeId = typeId;
    return self<ToughSarcophagus>();
}

Ref<Spider> Spider::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"spider");
    // The sprite may be empty at this point, so the depth is set only when there is one.
    if (sprite) sprite->SetDepth(18.0f);
    SetSounds(*this, u"spiderAttack", nullptr, u"spiderDeath");
    // Needs one of the two flag bits and a zone above 1. With bit 0x80 set, a spider built in zone
    // 1 survives, while one built in zone 2 goes through DieAtOnce before it is returned.
    if (AnyRunFlag(0x4 | 0x80) && runState().currentZone > 1) DieAtOnce(*this);
    return self<Spider>();
}

Ref<Warlock> Warlock::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderFromOne(requested, 2), u"warlock");
    SetSounds(*this, u"warlockAttack", u"warlockHit", u"warlockDeath");
    return self<Warlock>();
}

Ref<Mummy> Mummy::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"mummy");
    alwaysActive = true;
    SetSounds(*this, u"mummyAttack", nullptr, u"mummyDeath");
    return self<Mummy>();
}

Ref<Skull> Skull::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // Levels above 3 are brought down to 3 under Harder(); 1 and 2 are left as requested, so this
    // never makes a skull's level higher.
    InitEnemyFromXML(*this, px, py, harderAtMost(requested, 3), u"skull");
    SetSounds(*this, u"skullAttack", u"skullHit", u"skullDeath");
    return self<Skull>();
}

Ref<WaterBall> WaterBall::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"water_ball");
    doesNotAttack = true;
    // Tests the level member and not the requested argument, so the choice follows the level in
    // force after the definition was loaded. Only level 1 receives a cry sound; other levels leave
    // crySound untouched.
    if (level == 1) {
        SetSounds(*this, nullptr, nullptr, u"waterballDeath");
        crySound = u"waterballCry";
    } else {
        SetSounds(*this, u"tarOut", nullptr, u"tarIn");
    }
    return self<WaterBall>();
}

Ref<ElectricMage> ElectricMage::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTo(requested, 3), u"electric_mage");
    SetSounds(*this, u"elecmageAttackMelee", u"elecmageHit", u"elecmageDeath");
    return self<ElectricMage>();
}

Ref<Gorgon> Gorgon::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTo(requested, 2), u"gorgon");
    doesNotAttack = true;
    SetSounds(*this, nullptr, u"gorgonHit", u"gorgonDeath");
    return self<Gorgon>();
}

Ref<ZombieElectric> ZombieElectric::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"zombie_electric");
    // The random direction is drawn before the wires are consulted and even when a wire will
    // replace it, so this step takes one draw regardless of the outcome. The comparison below also
    // needs it as the current direction.
    walkDirection = RandomIntInRange(0, 3);
    alwaysActive = true;
    const int32_t wire = ChooseWireDirection();
    // A wire leading straight back is not taken at once: it is kept in pendingDirection while the
    // random walkDirection stands. Any other answer from ChooseWireDirection overwrites
    // walkDirection directly and leaves pendingDirection as it was.
    if (wire == OppositeDirection(walkDirection))
        pendingDirection = wire;
    else
        walkDirection = wire;
    SetSounds(*this, u"eleczombieAttack", nullptr, u"eleczombieDeath");
    return self<ZombieElectric>();
}

Ref<EvilEye> EvilEye::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTo(requested, 2), u"evileye");
    ImageFlipDraw(*this);
    SetSounds(*this, u"evileyeAttack", u"evileyeHit", u"evileyeDeath");
    return self<EvilEye>();
}

Ref<Orc> Orc::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTo(requested, 3), u"orc");
    // Drawn after the definition is loaded, so the random facing, from 0 to 3, replaces any value
    // set earlier.
    facing = RandomIntInRange(0, 3);
    SetSounds(*this, u"orcAttack", u"orcHit", u"orcDeath");
    return self<Orc>();
}

Ref<Devil> Devil::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, harderTo(requested, 2), u"devil");
    facesStep = true;
    SetSounds(*this, u"devilAttack", u"devilHit", u"devilDeath");
    return self<Devil>();
}

Ref<ZombieSnake> ZombieSnake::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    InitEnemyFromXML(*this, px, py, requested, u"zombie_snake");
    alwaysActive = true;
    // No SetSounds call follows, so the sound names remain as Enemy::New() and InitEnemyFromXML
    // left them.
    MakeLight(*this, 0.02f, 0.02f);
    return self<ZombieSnake>();
}

Ref<Poltergeist> Poltergeist::New(int32_t px, int32_t py, int32_t requested) {
    Enemy::New();
    // Loaded under the name "ghoul", and its sounds use that prefix too, so a change to this
    // kind's data belongs in the ghoul entry.
    InitEnemyFromXML(*this, px, py, requested, u"ghoul");
    BeginHiddenPreset(*this);
    SetSounds(*this, u"ghoulAttack", nullptr, u"ghoulDeath");
    if (sprite) sprite->SetDepth(18.0f);
    // A second image beside the sprite, partly transparent at alpha 0.6 and placed at the same
    // depth of 18 as the sprite.
    sheetImage = SpriteSheetImage(*this);
    sheetImage->alpha = 0.6f;
    sheetImage->SetDepth(18.0f);
    hiding = true;
    EnemyReferences& references = enemyReferences();
    // Stored as a plain Enemy reference in one shared slot, so building another poltergeist
    // replaces the one recorded before.
    references.poltergeist = self<Enemy>();
    if (AnyRunFlag(0x10)) {
        // The order matters: the coins are zeroed and the shared reference cleared before Die()
        // runs, so code reached from Die() sees no coins to drop and no recorded poltergeist.
        coinsToDrop = 0;
        references.poltergeist.reset();
        Die();
    }
    return self<Poltergeist>();
}

}  // namespace ossar
