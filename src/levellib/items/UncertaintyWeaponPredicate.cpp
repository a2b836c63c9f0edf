/*
 * Tests the material first: an item with neither material attribute true fails at once, and any
 * one excluded kind that is true then rejects it.
 */
#include "levellib/items/UncertaintyWeaponPredicate.h"

#include "levellib/items/Item.h"

namespace ossar {

bool UncertaintyWeaponPredicate::Test(const XMLNode& item) const {
    if (!Item::IsAttributeTrue(item, u"isObsidian") && !Item::IsAttributeTrue(item, u"isTitanium"))
        return false;
    for (std::u16string_view kind : {u"isDagger", u"isSpear", u"isCrossbow"}) {
        if (Item::IsAttributeTrue(item, kind)) return false;
    }
    return true;
}

}  // namespace ossar
