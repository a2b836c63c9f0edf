/*
 * Replaces the Lua state as a whole, compiles chunks into it, opens its libraries and walks dotted
 * paths through its globals table. Values leave the Lua stack as registry references taken with
 * Ref::pop, which keeps the stack level between calls. Both path walks start at the globals table,
 * step through all pieces but the last and then read or assign that last one. A fresh state has no
 * libraries until loadBaseLibraries has run.
 */
#include "lua/LuaManager.h"

#include "foundation/Error.h"
#include "foundation/Utilities.h"
#include "lua/LuaError.h"

namespace lua {

namespace {

struct Library {
    const char* name;
    lua_CFunction open;
    bool global;
};

const Library libraries[] = {
    {"base", luaopen_base, true},   {"package", luaopen_package, true}, {"string", luaopen_string, true},
    {"os", luaopen_os, true},       {"math", luaopen_math, true},       {"table", luaopen_table, true},
    {"debug", luaopen_debug, true}, {"bit32", luaopen_bit, true},       {"io", luaopen_io, true},
    {"ffi", luaopen_ffi, true},     {"jit", luaopen_jit, false},
};

// Opens the library unless _LOADED already has it, as luaL_requiref does, and enters its
// first result there. A library that entered itself under the name keeps that entry: the
// jit library's first result is its version text, not its table.
void requireLibrary(lua_State* L, const Library& library) {
    StackGuard guard(L);
    luaL_findtable(L, LUA_REGISTRYINDEX, "_LOADED", 16);
    lua_getfield(L, -1, library.name);
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, library.open);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 1);
        // The stack holds _LOADED and the opener's result. If the opener entered itself, that
        // entry now lies on top and becomes the global; otherwise the nil is popped, a copy of the
        // result is stored and the result itself stays on top.
        lua_getfield(L, -2, library.name);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, library.name);
        }
    }
    if (library.global) lua_setglobal(L, library.name);
}

}  // namespace

LuaManager::LuaManager() { reset(); }

LuaManager::~LuaManager() = default;

void LuaManager::reset() {
    auto fresh = std::make_unique<State>();
    // The new state is in place before the old one closes, so a finalizer that reaches getState()
    // finds the new one, and a State constructor that throws leaves the old one in use. On the
    // call from the constructor, fresh is null after the swap and nothing is closed.
    std::swap(state, fresh);
    fresh.reset();
}

ProtectedFunction LuaManager::loadScript(const char* data, unsigned int size, const std::string& name) const {
    lua_State* L = getState();
    std::string chunkName = "@" + name;
    if (luaL_loadbufferx(L, data, size, chunkName.c_str(), "bt") != 0) {
        std::string message = errorValueText(L, -1);
        lua_pop(L, 1);
        throw Error(message);
    }
    return ProtectedFunction(Ref::pop(L));
}

void LuaManager::loadBaseLibraries() {
    for (const Library& library : libraries) requireLibrary(getState(), library);
}

std::vector<std::string> LuaManager::splitGlobalPath(const std::string& path) const {
    std::vector<std::string> parts = splitString(path, ".", true);
    if (parts.empty()) throw Error("Path to global variable cannot be empty");
    return parts;
}

Ref LuaManager::globals() const {
    lua_pushvalue(getState(), LUA_GLOBALSINDEX);
    return Ref::pop(getState());
}

// The parts must not be empty, since back() needs an element; splitGlobalPath guarantees that. For
// a.b.c the loop steps through a and b, then c is assigned in b.
void LuaManager::setGlobalImpl(const std::vector<std::string>& parts, const Ref& value) {
    Ref current = globals();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        Ref next = current.get(parts[i]);
        if (next.type() == LUA_TNIL) {
            current.set(parts[i], Table::create(getState()));
            next = current.get(parts[i]);
        } else if (next.type() != LUA_TTABLE) {
            throw Error("Non-table encountered at '" + parts[i] + "' while attempting to assign global '" +
                        joinString(parts, ".") + "' (type = " + next.typeName() + ")");
        }
        current = std::move(next);
    }
    current.set(parts.back(), value);
}

Ref LuaManager::getGlobal(const std::string& path) const {
    std::vector<std::string> parts = splitGlobalPath(path);
    Ref current = globals();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        Ref next = current.get(parts[i]);
        if (next.type() == LUA_TNIL)
            throw Error("Missing table entry '" + parts[i] + "' while attempting to retrieve global '" +
                        path + "'");
        if (next.type() != LUA_TTABLE)
            throw Error("Non-table encountered at '" + parts[i] + "' while attempting to retrieve global '" +
                        path + "' (type = " + next.typeName() + ")");
        current = std::move(next);
    }
    return current.get(parts.back());
}

}  // namespace lua
