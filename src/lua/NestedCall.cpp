/*
 * Holds the adjustable nesting limit's accessors and the refusal path, which NestedCall's
 * constructor takes once the limit is reached.
 */
#include "lua/NestedCall.h"

#include <string>

#include "lua/LuaError.h"

namespace lua {

namespace {

thread_local unsigned refusedCalls = 0;

}  // namespace

int setNestedCallLimit(int limit) { return detail::nestedCallLimit.exchange(limit); }

int getNestedCallLimit() { return detail::nestedCallLimit.load(std::memory_order_relaxed); }

std::string nestedCallOverflowText(int limit) {
    return std::string(nestedCallOverflowMessage) + std::to_string(limit);
}

unsigned nestedCallOverflows() { return refusedCalls; }

namespace detail {

void throwNestedTooDeep(int limit) {
    // Counted before the throw, so the refusal stays visible after a script catches the error.
    ++refusedCalls;
    throw LuaError(nestedCallOverflowText(limit));
}

}  // namespace detail

}  // namespace lua
