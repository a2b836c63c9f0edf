// The two spell slots and the spell map, shared by all players and kept across floors.
#pragma once

#include <cstdint>
#include <map>

#include "levellib/runtime/Text.h"

namespace ossar {

class Spells {
public:
    // Both spell slots "spell_none" and an empty spell map.
    static void Init();
    static std::map<String, int32_t>& spellMap();
};

}  // namespace ossar
