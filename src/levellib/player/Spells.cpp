#include "levellib/player/Spells.h"

#include "levellib/game/GameStatics.h"

namespace ossar {

void Spells::Init() {
    std::array<String, 2>& slots = gameStatics().spellSlots;
    slots[0] = u"spell_none";
    slots[1] = u"spell_none";
    spellMap().clear();
}

std::map<String, int32_t>& Spells::spellMap() {
    static std::map<String, int32_t> spells;
    return spells;
}

}  // namespace ossar
