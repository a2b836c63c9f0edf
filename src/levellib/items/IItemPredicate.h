// A filter of item choice: answers for one item element whether it may be taken.
#pragma once

#include "levellib/xml/XMLNode.h"

namespace ossar {

class IItemPredicate {
public:
    virtual ~IItemPredicate() = default;
    // Reads attributes only; changes nothing and draws no random number.
    virtual bool Test(const XMLNode& item) const = 0;
};

}  // namespace ossar
