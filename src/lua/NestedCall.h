#pragma once

namespace lua {

// A bound function that calls back into Lua (a function source reading its own resource, a
// bridge raising a script event) puts C++ frames on the thread's stack at every level, where
// Lua's own recursion check does not see them. Every call from Lua into a bound function
// counts its nesting on the calling thread; past the limit the call raises the Lua error
// "stack overflow: calls from Lua into the engine nested deeper than <limit>" instead of
// running. The default leaves ample room on an 8 MB stack, sanitizers' larger frames included.
constexpr int defaultNestedCallLimit = 200;

// Sets the limit for every thread; returns the previous one (tests lower it).
int setNestedCallLimit(int limit);

// Counts one bound call for its lifetime; the constructor throws LuaError past the limit.
class NestedCall {
public:
    NestedCall();
    ~NestedCall();
    NestedCall(const NestedCall&) = delete;
    NestedCall& operator=(const NestedCall&) = delete;
};

}  // namespace lua
