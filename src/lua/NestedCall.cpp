#include "lua/NestedCall.h"

#include <string>

#include "lua/LuaError.h"

namespace lua {

int setNestedCallLimit(int limit) { return detail::nestedCallLimit.exchange(limit); }

namespace detail {

void throwNestedTooDeep(int limit) {
    throw LuaError(std::string(nestedCallOverflowMessage) + std::to_string(limit));
}

}  // namespace detail

}  // namespace lua
