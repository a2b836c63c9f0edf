// The trap list: creation order; the per-beat trap pass sorts it fire traps first, then bounce
// traps, then teleport traps.
#pragma once

#include <cstdint>

#include "levellib/enemies/ObjectList.h"

namespace ossar {

class Trap;

class TrapList : public ObjectList<Trap> {
public:
    static int32_t Compare(const Trap& a, const Trap& b);
    void Sort(bool ascending);
};

}  // namespace ossar
