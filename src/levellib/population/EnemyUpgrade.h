// The upgrade pass that run flags 0x4 and 0x2000 add: about count / divisor random enemies
// are replaced, by class, with harder kinds.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "levellib/enemies/Enemy.h"
#include "levellib/runtime/Random.h"

namespace ossar {

// A replacement at (x, y) for an old enemy of level L; null where the row creates nothing.
using Replacement = Ref<Enemy> (*)(int32_t x, int32_t y, int32_t level);

// One row of an upgrade table: the class it matches (null: any other), its draw R(0, range)
// (-1: none), and the replacement for each result (index 0 without a draw).
struct UpgradeRow {
    bool (*matches)(const Enemy&) = nullptr;
    int32_t range = -1;
    std::array<Replacement, 13> make{};
};

struct TypeIdRange {
    int32_t lowest;
    int32_t highest;
};

// The tries of the upgrade pick before the request ends with the bound error.
constexpr int64_t kUpgradePickLimit = 1'000'000;

void UpgradeEnemies(int32_t divisor, TypeIdRange ids, std::span<const UpgradeRow> table);

// Replacement makers for the tables.
template <class Kind>
Ref<Enemy> SameLevel(int32_t x, int32_t y, int32_t level) {
    return ossar::New<Kind>()->New(x, y, level);
}
template <class Kind, int32_t Level>
Ref<Enemy> AtLevel(int32_t x, int32_t y, int32_t) {
    return ossar::New<Kind>()->New(x, y, Level);
}
// Kind(L + Add), kept within Min .. Max.
template <class Kind, int32_t Add, int32_t Min = INT32_MIN, int32_t Max = INT32_MAX>
Ref<Enemy> Shifted(int32_t x, int32_t y, int32_t level) {
    const int64_t shifted = std::clamp<int64_t>(int64_t{level} + Add, Min, Max);
    return ossar::New<Kind>()->New(x, y, static_cast<int32_t>(shifted));
}
template <class Kind, int32_t Lo, int32_t Hi>
Ref<Enemy> DrawnLevel(int32_t x, int32_t y, int32_t) {
    const int32_t level = RandomIntInRange(Lo, Hi);
    return ossar::New<Kind>()->New(x, y, level);
}
// An ice elemental for a level-1 enemy, a fire elemental otherwise.
Ref<Enemy> ElementalByLevel(int32_t x, int32_t y, int32_t level);
// MakeRandomEnemy, with its own draws.
Ref<Enemy> RandomKind(int32_t x, int32_t y, int32_t level);

}  // namespace ossar
