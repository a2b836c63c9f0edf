/*
 * Tests an item element against a flag, a slot and a category, skipping those left empty or zero.
 * The conditions that are set must hold together, and the category is checked last, by the
 * element's name.
 */
#include "levellib/items/StandardItemPredicate.h"

#include <algorithm>

#include "levellib/items/Item.h"

namespace ossar {

namespace {
// The view points into the attribute's value, so it must not outlive it. A missing slot reads as
// empty and fails a required one.
std::u16string_view slotOf(const XMLNode& item) {
    const XMLAttribute* found = item.FindAttribute(u"slot");
    return found ? std::u16string_view(found->value) : std::u16string_view();
}

bool equalUpperCased(std::u16string_view a, std::u16string_view b) {
    return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return upperChar(x) == upperChar(y); });
}
}  // namespace

Ref<StandardItemPredicate> StandardItemPredicate::New(std::u16string_view requiredFlag, int32_t category,
                                                      std::u16string_view slot) {
    // Qualified, because plain New would find this class's own static function.
    return ossar::New<StandardItemPredicate>(requiredFlag, category, slot);
}

bool StandardItemPredicate::Test(const XMLNode& item) const {
    if (!requiredFlag.empty() && !Item::IsAttributeTrue(item, requiredFlag)) return false;
    if (!slot.empty() && !equalUpperCased(slotOf(item), slot)) return false;
    if (category == 0) return true;
    return Item::IsOfCategory(item.GetName(), category);
}

}  // namespace ossar
