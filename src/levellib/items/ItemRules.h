// What of the run decides which items may appear in it: the run flags and two run modes. Taken
// from the run state when the item pools are generated, they answer for the pools' whole life
// even while the run state changes.
#pragma once

#include <cstdint>

#include "levellib/xml/XMLNode.h"

namespace ossar {

struct ItemRules {
    int32_t runFlags = 0;
    bool levelCode57Mode = false;
    bool phasingRunFlag = false;

    // The rules of the current run state.
    static ItemRules OfRun();
    // Whether these rules let the item appear (ItemClassification.cpp).
    bool Allows(const XMLNode& item) const;
    bool operator==(const ItemRules&) const = default;
};

}  // namespace ossar
