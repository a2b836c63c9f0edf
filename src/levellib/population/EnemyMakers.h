// Makers of one enemy kind at a cell, as the recipe tables name them: a fixed level, a level
// drawn once the cell is known, or a level capped by the floor number. Each maker creates
// the object and runs its New, which registers it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "levellib/enemies/Enemy.h"
#include "levellib/game/RunState.h"
#include "levellib/runtime/Random.h"

namespace ossar {

// An enemy at (x, y); nothing (null) where a table row creates nothing.
using Maker = Ref<Enemy> (*)(int32_t x, int32_t y);

template <class Kind, int32_t Level>
Ref<Enemy> Fixed(int32_t x, int32_t y) {
    return ossar::New<Kind>()->New(x, y, Level);
}

// Kind(R(Lo, Hi)): the level is drawn after the cell was found, before New.
template <class Kind, int32_t Lo, int32_t Hi>
Ref<Enemy> Drawn(int32_t x, int32_t y) {
    const int32_t level = RandomIntInRange(Lo, Hi);
    return ossar::New<Kind>()->New(x, y, level);
}

// Kind(min(currentLevel, Cap)).
template <class Kind, int32_t Cap>
Ref<Enemy> UpToFloor(int32_t x, int32_t y) {
    return ossar::New<Kind>()->New(x, y, std::min(runState().currentLevel, Cap));
}

// Kind(R(1, min(currentLevel, Cap))).
template <class Kind, int32_t Cap>
Ref<Enemy> DrawnUpToFloor(int32_t x, int32_t y) {
    const int32_t level = RandomIntInRange(1, std::min(runState().currentLevel, Cap));
    return ossar::New<Kind>()->New(x, y, level);
}

// Kind(OnEarly) on floors 1 and 2, Kind(OnLater) from floor 3 on.
template <class Kind, int32_t OnEarly, int32_t OnLater>
Ref<Enemy> ByFloor(int32_t x, int32_t y) {
    return ossar::New<Kind>()->New(x, y, runState().currentLevel <= 2 ? OnEarly : OnLater);
}

template <class Kind>
bool IsA(const Enemy& enemy) {
    return dynamic_cast<const Kind*>(&enemy) != nullptr;
}

}  // namespace ossar
