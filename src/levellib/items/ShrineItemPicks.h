// The items a shrine offers: thin recipes over item choice.
#pragma once

#include "levellib/runtime/Text.h"

namespace ossar {

// The offered item names of a shrine.
struct ShrineOffer {
    String first;
    String second;
    String third;
};

class ShrineItemPicks {
public:
    // One ordinary item, one of category 3 and one of category 2, two levels deeper.
    static void ChooseThreeItems(ShrineOffer& offer);
    // A glass weapon, or any chest item in runs whose rules bar weapons.
    static String ChooseGlassWeapon();
    // An uncertain weapon and an uncertain ring from the all-level pool of variant 1.
    static void ChooseUncertaintyItems(ShrineOffer& offer);
};

}  // namespace ossar
