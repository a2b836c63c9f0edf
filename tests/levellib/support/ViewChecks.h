// Checks that a level view is well formed: counts and pointers agree, grids lie inside their
// windows with one cell per tile position, and every item name is known.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "levellib/api/OssarLevel.h"

namespace ossar::test {

using KnownItem = std::function<bool(std::string_view name)>;

// The first fault found, or an empty text for a well-formed view.
std::string FindViewFault(const LevelDataView& view, const KnownItem& known);
// True for a view with no tiles and no objects.
bool IsEmptyView(const LevelDataView& view);
// A hash over every byte the view reaches, pointers replaced by what they point at.
uint64_t HashView(const LevelDataView& view);

}  // namespace ossar::test
