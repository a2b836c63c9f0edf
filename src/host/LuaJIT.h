#pragma once

#include <memory>
#include <string>

#include "host/LuaValue.h"

struct lua_State;

namespace lua {

// A small self-contained wrapper of a raw LuaJIT state: push and pop plain values, run a
// chunk from memory and call a function in protected mode. Lua failures become Error.
class LuaJIT {
public:
    LuaJIT();
    ~LuaJIT();
    LuaJIT(const LuaJIT&) = delete;
    LuaJIT& operator=(const LuaJIT&) = delete;

    // Pushes the global of exactly that name; answers its Lua type number.
    int pushVariable(const std::string& name);
    void push(const Value& value);
    // Converts and pops the top value; Error on an empty stack.
    Value pop();
    Value toValue(int index) const;
    void executeScript(const char* data, unsigned int size, const std::string& name);
    // Calls the function below the arguments; Error when it fails or when the stack holds
    // fewer than argumentCount values above a function slot.
    void execute(unsigned int argumentCount, unsigned int resultCount);

private:
    struct StateCloser {
        void operator()(lua_State* state) const;
    };

    [[noreturn]] void throwTopError();
    bool isPastTop(int index) const;

    std::unique_ptr<lua_State, StateCloser> state;
};

}  // namespace lua
