// The enemy list: creation order until the per-beat pass sorts it by priority and distance.
#pragma once

#include <cstdint>

#include "levellib/enemies/ObjectList.h"

namespace ossar {

class Enemy;

class EnemyList : public ObjectList<Enemy> {
public:
    // Higher priority first, then nearer to the first player; 0 when neither decides.
    static int32_t Compare(const Enemy& a, const Enemy& b);
    // Stable: equal enemies keep their order.
    void Sort(bool ascending);
    // The enemy at a place drawn from [0, Count() - 1], the pick of Enemy::GetRandomEnemy; null
    // and no draw when the list is empty.
    Ref<Enemy> PickRandom() const;
};

}  // namespace ossar
