#include "levellib/items/StandardItemPredicate.h"

#include "levellib/items/Item.h"

namespace ossar {

Ref<StandardItemPredicate> StandardItemPredicate::New(std::u16string_view requiredFlag, int32_t category,
                                                      std::u16string_view slot) {
    auto predicate = ossar::New<StandardItemPredicate>();
    predicate->requiredFlag = String(requiredFlag);
    predicate->category = category;
    predicate->slot = String(slot);
    return predicate;
}

bool StandardItemPredicate::Test(const XMLNode& item) const {
    if (!requiredFlag.empty() && !Item::IsAttributeTrue(item, requiredFlag)) return false;
    if (!slot.empty() && toUpper(item.GetAttribute(u"slot", String())) != toUpper(slot)) return false;
    if (category == 0) return true;
    return Item::IsOfCategory(item.GetName(), category);
}

}  // namespace ossar
