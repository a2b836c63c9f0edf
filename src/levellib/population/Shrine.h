// A shrine: a fixed object a player may use. The library creates it, chooses its kind and, in a
// seeded run, the items it will offer.
#pragma once

#include <array>
#include <cstdint>

#include "levellib/enemies/Entity.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class RNG;

enum ShrineKind : int32_t {
    kShrineBlood = 0,
    kShrineDarkness = 1,
    kShrineGlass = 2,
    kShrinePeace = 3,
    kShrineRhythm = 4,
    kShrineRisk = 5,
    kShrineSacrifice = 6,
    kShrineSpace = 7,
    kShrineWar = 8,
    kShrineNoReturn = 9,
    kShrinePhasing = 10,
    kShrinePace = 11,
    kShrineChance = 12,
    kShrineBoss = 13,
    kShrinePain = 14,
    kShrineUncertainty = 15,
    kShrineKindCount = 16,
};

class Shrine : public Entity {
public:
    // Registers the shrine, chooses its items in a seeded run, makes its image and appends it to
    // the shrine list; unless keepKindUnused, the kind counts as used for the rest of the run.
    // The kind must lie in 0..15.
    Ref<Shrine> New(int32_t px, int32_t py, int32_t shrineKind, const Ref<RNG>& generator, bool isForSale,
                    bool keepKindUnused);
    // Off the shrine list, then the entity's death.
    void Die() override;
    // Front-end member that does nothing.
    bool Hit(const String&, int32_t, int32_t, Entity*, bool, int32_t) override { return false; }
    // Three glass weapons.
    void RollItems();

    static Ref<Shrine> GetShrineAt(int32_t px, int32_t py);
    // The name in the kind's image "level/shrine_<name>.png".
    static const char16_t* KindName(int32_t shrineKind);

    int32_t kind = -1;
    bool forSale = false;
    Ref<RNG> rng;
    std::array<String, 6> items{};
    int32_t cost = 0;
    Ref<Sprite> label;
    int32_t labelValue = 0;
    Ref<Sprite> bombImage;
    Ref<Bouncer> bombBouncer;

private:
    void chooseItems();
};

}  // namespace ossar
