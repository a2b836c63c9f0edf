#include "lua/NestedCall.h"

#include <atomic>
#include <string>

#include "lua/LuaError.h"

namespace lua {

namespace {

std::atomic<int> nestedCallLimit{defaultNestedCallLimit};
thread_local int nestedCalls = 0;

}  // namespace

int setNestedCallLimit(int limit) { return nestedCallLimit.exchange(limit); }

NestedCall::NestedCall() {
    const int limit = nestedCallLimit.load(std::memory_order_relaxed);
    if (nestedCalls >= limit)
        throw LuaError("stack overflow: calls from Lua into the engine nested deeper than " +
                       std::to_string(limit));
    ++nestedCalls;
}

NestedCall::~NestedCall() { --nestedCalls; }

}  // namespace lua
