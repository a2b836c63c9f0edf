// Item choice: the first item of a pool, from its front, that passes the filter and has been
// handed out in the run fewer times than the pass number (passes 1 to 9); "resource_hoard_gold"
// when nothing fits. It draws no random number and raises the run count of what it returns.
#pragma once

#include <cstdint>

#include "levellib/items/IItemPredicate.h"
#include "levellib/runtime/Text.h"

namespace ossar {

// Levels below 1 use the all-level pool of the variant; otherwise the chance type's pool of the
// level, one lower below depth 2, at most 6.
String GetRandomItemInClassByPredicate(const IItemPredicate& predicate, int32_t level,
                                       std::u16string_view chanceType, bool variant);
// Over the all-level pool of variant 1.
String GetRandomItemByPredicate(const IItemPredicate& predicate);

}  // namespace ossar
