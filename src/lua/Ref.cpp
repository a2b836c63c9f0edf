/*
 * Keeps Lua values alive through registry slots and does the indexing behind Ref::get and
 * Ref::set. Each non-nil reference owns a slot of its own, released by reset. Tables without a
 * metatable are accessed raw; other access runs in protected mode, so that a Lua error arrives as
 * a LuaError.
 */
#include "lua/Ref.h"

#include "foundation/Error.h"
#include "lua/LuaError.h"
#include "lua/State.h"

namespace lua {

namespace {

int indexValue(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int assignValue(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

bool isPlainTable(lua_State* L, int index) {
    if (!lua_istable(L, index)) return false;
    if (!lua_getmetatable(L, index)) return true;
    lua_pop(L, 1);
    return false;
}

// A key that a raw assignment takes without raising an error.
bool isUsableKey(lua_State* L, int index) {
    int type = lua_type(L, index);
    if (type == LUA_TNUMBER) {
        lua_Number number = lua_tonumber(L, index);
        // NaN is the one number unequal to itself, and Lua refuses it as a key just as it refuses
        // nil.
        return number == number;
    }
    return type != LUA_TNIL;
}

// Runs the C function over the top `arguments` values in protected mode; a Lua error
// becomes a LuaError.
void protectedRun(lua_State* L, lua_CFunction function, int arguments, int results) {
    lua_pushcfunction(L, function);
    // Moves the function below its arguments: with two, object, key, function becomes function,
    // object, key.
    lua_insert(L, -arguments - 1);
    if (lua_pcall(L, arguments, results, 0) != 0) {
        std::string text = errorValueText(L, -1);
        lua_pop(L, 1);
        throw LuaError(text);
    }
}

}  // namespace

// Binds to the main thread where it is known, because a coroutine may be collected while the
// reference lives on.
Ref::Ref(lua_State* state, int index) : L(mainThread(state)) {
    lua_pushvalue(state, index);
    if (state != L) lua_xmove(state, L, 1);
    // For nil, luaL_ref takes no slot and returns LUA_REFNIL, which is why copying and releasing
    // treat that value apart.
    ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

// The copy takes a new slot; sharing one would release it twice.
Ref::Ref(const Ref& other) : L(other.L), ref(other.ref) {
    if (L && ref != LUA_REFNIL) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, other.ref);
        ref = luaL_ref(L, LUA_REGISTRYINDEX);
    }
}

Ref::Ref(Ref&& other) noexcept : L(other.L), ref(other.ref) {
    other.L = nullptr;
    other.ref = LUA_NOREF;
}

Ref& Ref::operator=(const Ref& other) {
    if (this != &other) {
        Ref copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Ref& Ref::operator=(Ref&& other) noexcept {
    if (this != &other) {
        reset();
        L = other.L;
        ref = other.ref;
        other.L = nullptr;
        other.ref = LUA_NOREF;
    }
    return *this;
}

Ref::~Ref() { reset(); }

Ref Ref::pop(lua_State* state) {
    Ref result(state, -1);
    lua_pop(state, 1);
    return result;
}

void Ref::reset() noexcept {
    if (L && ref != LUA_REFNIL && ref != LUA_NOREF) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    L = nullptr;
    ref = LUA_NOREF;
}

int Ref::type() const {
    if (!L) return LUA_TNIL;
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    int result = lua_type(L, -1);
    lua_pop(L, 1);
    return result;
}

const char* Ref::typeName() const { return lua_typename(L, type()); }

void Ref::push(lua_State* target) const {
    if (!L)
        lua_pushnil(target);
    else
        lua_rawgeti(target, LUA_REGISTRYINDEX, ref);
}

lua_State* Ref::checkedState() const {
    if (!L) throw Error("Attempt to use an empty Lua reference");
    return L;
}

void Ref::getIndexed(lua_State* L) {
    if (isPlainTable(L, -2)) {
        lua_rawget(L, -2);
        return;
    }
    // Duplicates the object below the key, since the protected call consumes its arguments and the
    // caller still expects object, value.
    lua_pushvalue(L, -2);
    lua_insert(L, -2);
    protectedRun(L, &indexValue, 2, 1);
}

void Ref::setIndexed(lua_State* L) {
    if (isPlainTable(L, -3) && isUsableKey(L, -2)) {
        lua_rawset(L, -3);
        return;
    }
    // As in getIndexed, a second object goes below key and value, so that one remains after the
    // call.
    lua_pushvalue(L, -3);
    lua_insert(L, -3);
    protectedRun(L, &assignValue, 3, 0);
}

Table Table::create(lua_State* L, int arraySlots, int recordSlots) {
    lua_createtable(L, arraySlots, recordSlots);
    return Table(Ref::pop(L));
}

}  // namespace lua
