#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace lua {

// A bound function that calls back into Lua (a function source reading its own resource, a
// bridge raising a script event) puts C++ frames on the thread's stack at every level, where
// Lua's own recursion check does not see them. Every call from Lua into a bound function
// counts its nesting on the calling thread; past the limit the call raises the Lua error
// "stack overflow: calls from Lua into the engine nested deeper than <limit>" instead of
// running. The default leaves ample room on an 8 MB stack, sanitizers' larger frames included.
constexpr int defaultNestedCallLimit = 200;

// The error's text up to the limit, which follows it.
inline constexpr std::string_view nestedCallOverflowMessage =
    "stack overflow: calls from Lua into the engine nested deeper than ";

// Sets the limit for every thread; returns the previous one (tests lower it).
int setNestedCallLimit(int limit);
int getNestedCallLimit();

// The error's whole text for a limit.
std::string nestedCallOverflowText(int limit);

// How many calls this thread has refused at the limit so far. Two readings tell whether
// anything run between them hit the limit, also where a script caught the error.
unsigned nestedCallOverflows();

namespace detail {

// Every bound call passes through here, so the count and the limit are reached inline: a load
// of each, a compare and an increment. The engine libraries are linked into the programs only,
// never into a shared object, so the count is reached at its fixed offset from the thread
// pointer in every unit, position-independent library code included (local-exec: no call and
// no lookup of the offset). A shared object cannot use that model, so configuring a build that
// links this library into one fails with a clear message (cmake/Glassmeadow.cmake).
inline std::atomic<int> nestedCallLimit{defaultNestedCallLimit};
[[gnu::tls_model("local-exec")]] inline constinit thread_local int nestedCalls = 0;

[[noreturn]] void throwNestedTooDeep(int limit);

}  // namespace detail

// Counts one bound call for its lifetime; the constructor throws LuaError past the limit.
class NestedCall {
public:
    NestedCall() {
        const int limit = detail::nestedCallLimit.load(std::memory_order_relaxed);
        if (detail::nestedCalls >= limit) [[unlikely]]
            detail::throwNestedTooDeep(limit);
        ++detail::nestedCalls;
    }
    ~NestedCall() { --detail::nestedCalls; }
    NestedCall(const NestedCall&) = delete;
    NestedCall& operator=(const NestedCall&) = delete;
};

}  // namespace lua
