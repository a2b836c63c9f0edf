/*
 * Runs Lua functions in protected mode and gathers what they leave on the stack into references. A
 * call goes through prepare, pushHandlerAndFunction and run in that order, and the caller's
 * StackGuard clears the stack afterwards. The default handler lives in the registry, one for each
 * state.
 */
#include "lua/ProtectedFunction.h"

#include "foundation/Error.h"
#include "lua/LuaError.h"

namespace lua {

namespace {

// Only the address matters: as a light userdata key it cannot collide with string keys or luaL_ref
// slots.
const char defaultHandlerKey = 0;

}  // namespace

Ref CallResult::getValue(std::size_t position) const {
    return position < values.size() ? values[position] : Ref();
}

std::string CallResult::getErrorText() const {
    // The status is not consulted, so after a successful call this would read the first result;
    // check ok() first.
    if (values.empty()) return {};
    int type = values.front().type();
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return {};
    return values.front().as<std::string>();
}

ProtectedFunction::ProtectedFunction(Ref function, Ref handler)
    : function(std::move(function)), handler(std::move(handler)) {}

ProtectedFunction::ProtectedFunction(Ref function) : function(std::move(function)) {
    if (this->function.state()) handler = getDefaultMessageHandler(this->function.state());
}

lua_State* ProtectedFunction::prepare(int arguments) const {
    lua_State* L = function.state();
    if (!L) throw Error("Attempt to call an empty function reference");
    if (!lua_checkstack(L, arguments + LUA_MINSTACK)) throw LuaError("stack overflow");
    return L;
}

int ProtectedFunction::pushHandlerAndFunction(lua_State* L) const {
    int handlerIndex = 0;
    if (handler.valid()) {
        handler.push(L);
        handlerIndex = lua_gettop(L);
    }
    function.push(L);
    return handlerIndex;
}

CallResult ProtectedFunction::run(lua_State* L, int arguments, int handlerIndex, int base) {
    int status = lua_pcall(L, arguments, LUA_MULTRET, handlerIndex);
    // lua_pcall has replaced the function and arguments by the results. With base 3 and a handler
    // at 4 they start at 5; without a handler they start at 4.
    int first = (handlerIndex != 0 ? handlerIndex : base) + 1;
    std::vector<Ref> values;
    values.reserve(static_cast<std::size_t>(lua_gettop(L) - first + 1));
    for (int index = first; index <= lua_gettop(L); ++index) values.emplace_back(L, index);
    return CallResult(status, std::move(values));
}

void setDefaultMessageHandler(lua_State* L, const Ref& handler) {
    lua_pushlightuserdata(L, const_cast<char*>(&defaultHandlerKey));
    handler.push(L);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// With no handler set the lookup gives nil, so the reference is not valid() and calls run without
// a handler.
Ref getDefaultMessageHandler(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&defaultHandlerKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    return Ref::pop(L);
}

}  // namespace lua
