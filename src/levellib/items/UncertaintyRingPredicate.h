// The uncertain ring of the shrine: one of eight fixed rings.
#pragma once

#include "levellib/items/IItemPredicate.h"

namespace ossar {

class UncertaintyRingPredicate final : public IItemPredicate {
public:
    bool Test(const XMLNode& item) const override;
};

}  // namespace ossar
