// The filter of chests, crates, shops and most shrines: a required flag, a category and a slot.
#pragma once

#include <cstdint>

#include "levellib/items/IItemPredicate.h"
#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class StandardItemPredicate final : public IItemPredicate {
public:
    StandardItemPredicate() = default;
    StandardItemPredicate(std::u16string_view flag, int32_t categoryNumber, std::u16string_view slotName)
        : requiredFlag(flag), category(categoryNumber), slot(slotName) {}
    static Ref<StandardItemPredicate> New(std::u16string_view requiredFlag, int32_t category,
                                          std::u16string_view slot);
    bool Test(const XMLNode& item) const override;

    String requiredFlag;   // empty: no flag required
    int32_t category = 0;  // 0: any category
    String slot;           // empty: any slot
};

}  // namespace ossar
