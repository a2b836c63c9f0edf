// Per-frame updates of the containers that show what they hold: crates, barrels and gargoyles.
#include <cmath>

#include "levellib/enemies/Crate.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/UpdatePatterns.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
constexpr int32_t kBarrel = 1;
constexpr int32_t kOffMap = -9999;

// The name a crate with special contents shows; empty for none.
String specialContentsName(int32_t code) {
    // Codes below -2 have no image. The remaining codes give a name, with the larger hoard for
    // those not listed, such as 0 or 50.
    if (code < -2) return String();
    if (code == -2 || code == -1) {
        // With run flag 0x10 set, both bomb codes show coins instead.
        if ((runState().runFlags & 0x10) != 0) return u"resource_coin10";
        return code == -2 ? u"bomb_3" : u"bomb";
    }
    if (code == 10) return u"resource_coin10";
    if (code == 30) return u"resource_hoard_gold_small";
    return u"resource_hoard_gold";
}

bool isMoney(const String& name) {
    return name == u"resource_coin10" || name == u"resource_hoard_gold_small" ||
           name == u"resource_hoard_gold";
}

// A barrel rolling towards its facing: three frame sets, four frames each over 16 updates.
int32_t barrelFrame(int32_t facing, float& yOffset) {
    // A step lasts four updates: a counter of 25 leaves 9, which gives 2.25 and so step 2.
    const auto step = static_cast<int32_t>(std::floor((gameStatics().frameCounter % 16) * 0.25));
    if (facing == 3) {
        yOffset += 4.0f;
        return 5 + step;
    }
    return (facing == 1 ? 1 : 9) + step;
}
}  // namespace

// An existing image ends the call at once. Contents not chosen at construction are chosen here,
// and an empty name leaves no image, so the test repeats on the next update.
void Crate::showContents() {
    if (contentImage || !ShowsPedestal(*this)) return;
    if (!contentsChosen) SetContents();
    const String name = specialContents ? specialContentsName(contentsCode) : contents;
    if (name.empty()) return;
    contentImage = PedestalImage(name);
    if (!isMoney(name)) contentBouncer = PedestalBouncer();
}

void Crate::Update() {
    showContents();
    // Restores the base offset on each update, because barrelFrame adds 4 for facing 3 and the
    // additions would otherwise pile up.
    spriteYOffset = static_cast<float>(baseHeight);
    if (crateType == kBarrel) {
        FaceMove(*this, false);
        if (facing == -1) {
            frameOverride = 0;
        } else if (facing >= 0 && facing <= 7) {
            frameOverride = barrelFrame(facing, spriteYOffset);
        }
    } else if (crateType == 3 || crateType == 4) {
        if (sprite) sprite->flip = flipped;
        // The frame is picked before the count drops, so a countdown of 3 shows frame 4 for three
        // updates and then returns to -1.
        frameOverride = countdown > 0 ? 4 : -1;
        if (countdown > 0) --countdown;
    }
    Enemy::Update();
}

void Gargoyle::Update() {
    // Type 7 needs a wall on its cell. Without one, a gargoyle on the pending list is parked off
    // the map and stays there while it is listed; one that is not pending dies.
    if (level == 7 && !IsWallAt(x, y, false)) {
        if (levelLists().pendingGargoyles.Contains(this)) {
            x = y = kOffMap;
        } else {
            Die();
        }
    }
    if ((level == 5 || level == 6) && !itemImage && ShowsPedestal(*this)) {
        RollContents();
        itemImage = PedestalImage(itemName);
        itemBouncer = PedestalBouncer();
    }
    // The awake flag makes Wake run once, when a player comes within distance 1.
    if ((level == 2 || level == 3) && !awake && NearestPlayer(*this, true) <= 1.0f) {
        awake = true;
        Wake(*this);
    }
    if (awake && level <= 3) {
        frameOverride = 2;
    } else if (level <= 4) {
        // Up to type 4, an unwoken gargoyle holds frame 0 while the nearest player is more than
        // 2.5 away.
        frameOverride = NearestPlayer(*this) > 2.5f ? 0 : -1;
    } else {
        frameOverride = 0;
    }
    Enemy::Update();
}

}  // namespace ossar
