#pragma once

#include <string>
#include <vector>

#include "lua/Ref.h"

namespace lua {

// A new array table in L's state holding the elements at keys 1..n in list order.
// T is int, unsigned int or std::string.
template <typename T>
Table listToTable(const std::vector<T>& list, lua_State* L);

// One element per position 1..n, n being the value's length (a "__len" metamethod is
// honoured, also for tables; a string gives its byte count and only defaults). Elements are
// read with ordinary indexing; numbers (and numeric strings) give int and unsigned int
// elements truncated toward zero, strings give std::string elements; everything else gives
// the default. A value without a length throws LuaError
// "attempt to get length of a <type> value".
template <typename T>
std::vector<T> tableToVector(const Table& table, const T& defaultValue);

// The length of the value at the stack index as tableToVector takes it (before rounding).
lua_Number lengthOf(lua_State* L, int index);

}  // namespace lua
