#include "lua/NestedCall.h"

#include <string>

#include "lua/LuaError.h"

namespace lua {

int setNestedCallLimit(int limit) { return detail::nestedCallLimit.exchange(limit); }

namespace detail {

void throwNestedTooDeep(int limit) {
    throw LuaError("stack overflow: calls from Lua into the engine nested deeper than " +
                   std::to_string(limit));
}

}  // namespace detail

}  // namespace lua
