// The uncertain weapon of the shrine: an obsidian or titanium weapon that is no dagger, spear or crossbow.
#pragma once

#include "levellib/items/IItemPredicate.h"

namespace ossar {

class UncertaintyWeaponPredicate final : public IItemPredicate {
public:
    bool Test(const XMLNode& item) const override;
};

}  // namespace ossar
