#pragma once

#include <string>
#include <vector>

#include "lua/Ref.h"

namespace lua {

// What a protected call gave: its status (0 for success, else Lua's error code) and its
// values: the results, or the error value passed through the message handler.
class CallResult {
public:
    CallResult(int status, std::vector<Ref> values) : status(status), values(std::move(values)) {}

    bool ok() const { return status == 0; }
    int getStatus() const { return status; }
    const std::vector<Ref>& getValues() const { return values; }
    // The value at a position (0 is the first); an empty reference past the end.
    Ref getValue(std::size_t position) const;
    // The error value as text: a string or a number, otherwise the empty text.
    std::string getErrorText() const;

private:
    int status;
    std::vector<Ref> values;
};

// A Lua function together with the message handler it is called with in protected mode.
// Both are references into one state and must be released before it is closed.
class ProtectedFunction {
public:
    ProtectedFunction() = default;
    // Without a valid handler (empty or nil) the call runs without one.
    ProtectedFunction(Ref function, Ref handler);
    // The handler is the state's default message handler at this moment.
    explicit ProtectedFunction(Ref function);

    const Ref& getFunction() const { return function; }
    const Ref& getHandler() const { return handler; }
    bool valid() const { return function.valid(); }

    // Calls the function in protected mode with the arguments converted as results of a
    // bound function are. Lua errors end up in the result; an empty function throws Error.
    // The call runs on copies of the function and handler pushed onto the stack, so the
    // function it calls may replace or destroy this object meanwhile.
    template <typename... Args>
    CallResult call(const Args&... args) const {
        lua_State* L = prepare(static_cast<int>(sizeof...(Args)));
        StackGuard guard(L);
        int handlerIndex = pushHandlerAndFunction(L);
        int count = pushAll(L, args...);
        return run(L, count, handlerIndex, guard.getTop());
    }

    template <typename... Args>
    CallResult operator()(const Args&... args) const {
        return call(args...);
    }

private:
    // The function's state, with stack room for the handler, the function and the arguments.
    lua_State* prepare(int arguments) const;
    // Returns the handler's stack index, 0 when there is none.
    int pushHandlerAndFunction(lua_State* L) const;
    static CallResult run(lua_State* L, int arguments, int handlerIndex, int base);

    Ref function;
    Ref handler;
};

// The message handler that protected functions made from Lua values receive. Setting an
// empty reference or nil removes it.
void setDefaultMessageHandler(lua_State* L, const Ref& handler);
Ref getDefaultMessageHandler(lua_State* L);

// A reference to the argument as a function called later with the default message handler.
template <>
struct Convert<ProtectedFunction> {
    static constexpr int consumes = 1;
    static ProtectedFunction read(lua_State* L, int index) {
        return ProtectedFunction(Ref(L, index), getDefaultMessageHandler(L));
    }
    static int push(lua_State* L, const ProtectedFunction& value) {
        value.getFunction().push(L);
        return 1;
    }
};

}  // namespace lua
