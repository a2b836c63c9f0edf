/*
 * Accepts an item element when its name is one of eight listed rings. The comparison is exact, so
 * case matters, and the element's attributes play no part.
 */
#include "levellib/items/UncertaintyRingPredicate.h"

#include <algorithm>
#include <string_view>

namespace ossar {

bool UncertaintyRingPredicate::Test(const XMLNode& item) const {
    static constexpr std::u16string_view kRings[] = {u"ring_peace",        u"ring_gold",    u"ring_charisma",
                                                     u"ring_regeneration", u"ring_courage", u"ring_might",
                                                     u"ring_war",          u"ring_frost"};
    return std::find(std::begin(kRings), std::end(kRings), item.GetName()) != std::end(kRings);
}

}  // namespace ossar
