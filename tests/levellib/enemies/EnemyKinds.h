// Every enemy class and a maker that only constructs it, for the construction tests.
#pragma once

#include <functional>
#include <vector>

#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/ArmoredSkeleton.h"
#include "levellib/enemies/Banshee.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/BatMiniboss.h"
#include "levellib/enemies/Beastmaster.h"
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/Bell.h"
#include "levellib/enemies/Bishop.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Bonewaltzer.h"
#include "levellib/enemies/Bossmaster.h"
#include "levellib/enemies/Cauldron.h"
#include "levellib/enemies/Clone.h"
#include "levellib/enemies/ConductorBattery.h"
#include "levellib/enemies/Conjurer.h"
#include "levellib/enemies/Crate.h"
#include "levellib/enemies/DeadRinger.h"
#include "levellib/enemies/DeathMetal.h"
#include "levellib/enemies/Devil.h"
#include "levellib/enemies/DiamondDealer.h"
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/ElectricMage.h"
#include "levellib/enemies/ElementalBase.h"
#include "levellib/enemies/EnemyClamper.h"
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
#include "levellib/enemies/King.h"
#include "levellib/enemies/KingConga.h"
#include "levellib/enemies/Knight.h"
#include "levellib/enemies/Leprechaun.h"
#include "levellib/enemies/Lich.h"
#include "levellib/enemies/Medic.h"
#include "levellib/enemies/Merlin.h"
#include "levellib/enemies/MetroGnome.h"
#include "levellib/enemies/Minotaur.h"
#include "levellib/enemies/Mole.h"
#include "levellib/enemies/Mommy.h"
#include "levellib/enemies/Monkey.h"
#include "levellib/enemies/Mummy.h"
#include "levellib/enemies/Mushroom.h"
#include "levellib/enemies/MushroomLight.h"
#include "levellib/enemies/NPC.h"
#include "levellib/enemies/Nightmare.h"
#include "levellib/enemies/Octoboss.h"
#include "levellib/enemies/Ogre.h"
#include "levellib/enemies/Orc.h"
#include "levellib/enemies/Pawn.h"
#include "levellib/enemies/Pawnbroker.h"
#include "levellib/enemies/Pixie.h"
#include "levellib/enemies/Poltergeist.h"
#include "levellib/enemies/Queen.h"
#include "levellib/enemies/Rook.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/Shopkeeper.h"
#include "levellib/enemies/ShopkeeperGhost.h"
#include "levellib/enemies/ShoveMonster.h"
#include "levellib/enemies/Shriner.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/SkeletonKnight.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/enemies/Skull.h"
#include "levellib/enemies/SleepingGoblin.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/Spider.h"
#include "levellib/enemies/SwarmSarcophagus.h"
#include "levellib/enemies/TarMonster.h"
#include "levellib/enemies/Tentacle.h"
#include "levellib/enemies/Thing.h"
#include "levellib/enemies/ToughSarcophagus.h"
#include "levellib/enemies/Transmogrifier.h"
#include "levellib/enemies/TrapCauldron.h"
#include "levellib/enemies/TrapChest.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/enemies/WaterBall.h"
#include "levellib/enemies/Weaponmaster.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Wraith.h"
#include "levellib/enemies/Yeti.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/enemies/ZombieSnake.h"

namespace ossar::test {

// Returns factories rather than objects: nothing is built until an entry is called, and each call
// makes a separate enemy. The lambdas call only New<Kind>() and leave out the member New that
// takes position and level, so callers see the state straight after construction. Each one returns
// a reference to its own class, which std::function converts to Ref<Enemy>, letting a test loop
// over unrelated kinds in one vector. A new kind needs both its include and an entry here, because
// nothing ties the two lists together. The function is inline because several test sources include
// this header.
inline std::vector<std::function<Ref<Enemy>()>> AllEnemyKindMakers() {
    return {
        [] { return New<Armadillo>(); },
        [] { return New<ArmoredSkeleton>(); },
        [] { return New<Banshee>(); },
        [] { return New<Bat>(); },
        [] { return New<BatMiniboss>(); },
        [] { return New<Beastmaster>(); },
        [] { return New<Beetle>(); },
        [] { return New<Bell>(); },
        [] { return New<Bishop>(); },
        [] { return New<Blademaster>(); },
        [] { return New<Bonewaltzer>(); },
        [] { return New<Bossmaster>(); },
        [] { return New<Cauldron>(); },
        [] { return New<Clone>(); },
        [] { return New<ConductorBattery>(); },
        [] { return New<Conjurer>(); },
        [] { return New<Crate>(); },
        [] { return New<DeadRinger>(); },
        [] { return New<DeathMetal>(); },
        [] { return New<Devil>(); },
        [] { return New<DiamondDealer>(); },
        [] { return New<Dragon>(); },
        [] { return New<ElectricMage>(); },
        [] { return New<ElementalBase>(); },
        [] { return New<EnemyClamper>(); },
        [] { return New<EvilEye>(); },
        [] { return New<FakeWall>(); },
        [] { return New<FireElemental>(); },
        [] { return New<Fortissimole>(); },
        [] { return New<Gargoyle>(); },
        [] { return New<Ghast>(); },
        [] { return New<Ghost>(); },
        [] { return New<Ghoul>(); },
        [] { return New<Goblin>(); },
        [] { return New<GoblinBomber>(); },
        [] { return New<Golem>(); },
        [] { return New<Gorgon>(); },
        [] { return New<Harpy>(); },
        [] { return New<Hellhound>(); },
        [] { return New<IceElemental>(); },
        [] { return New<King>(); },
        [] { return New<KingConga>(); },
        [] { return New<Knight>(); },
        [] { return New<Leprechaun>(); },
        [] { return New<Lich>(); },
        [] { return New<Medic>(); },
        [] { return New<Merlin>(); },
        [] { return New<MetroGnome>(); },
        [] { return New<Minotaur>(); },
        [] { return New<Mole>(); },
        [] { return New<Mommy>(); },
        [] { return New<Monkey>(); },
        [] { return New<Mummy>(); },
        [] { return New<Mushroom>(); },
        [] { return New<MushroomLight>(); },
        [] { return New<NPC>(); },
        [] { return New<Nightmare>(); },
        [] { return New<Octoboss>(); },
        [] { return New<Ogre>(); },
        [] { return New<Orc>(); },
        [] { return New<Pawn>(); },
        [] { return New<Pawnbroker>(); },
        [] { return New<Pixie>(); },
        [] { return New<Poltergeist>(); },
        [] { return New<Queen>(); },
        [] { return New<Rook>(); },
        [] { return New<Sarcophagus>(); },
        [] { return New<Shopkeeper>(); },
        [] { return New<ShopkeeperGhost>(); },
        [] { return New<ShoveMonster>(); },
        [] { return New<Shriner>(); },
        [] { return New<Skeleton>(); },
        [] { return New<SkeletonKnight>(); },
        [] { return New<SkeletonMage>(); },
        [] { return New<Skull>(); },
        [] { return New<SleepingGoblin>(); },
        [] { return New<Slime>(); },
        [] { return New<Spider>(); },
        [] { return New<SwarmSarcophagus>(); },
        [] { return New<TarMonster>(); },
        [] { return New<Tentacle>(); },
        [] { return New<ToughSarcophagus>(); },
        [] { return New<Transmogrifier>(); },
        [] { return New<TrapCauldron>(); },
        [] { return New<TrapChest>(); },
        [] { return New<Warlock>(); },
        [] { return New<WaterBall>(); },
        [] { return New<Weaponmaster>(); },
        [] { return New<Wight>(); },
        [] { return New<Wraith>(); },
        [] { return New<Yeti>(); },
        [] { return New<Zombie>(); },
        [] { return New<ZombieElectric>(); },
        [] { return New<ZombieSnake>(); },
    };
}

}  // namespace ossar::test
