#pragma once

#include <lua.hpp>
#include <optional>
#include <string>
#include <type_traits>

#include "lua/Convert.h"
#include "lua/StackGuard.h"

namespace lua {

// An owning reference to one Lua value, kept in the registry of its state. An empty
// reference refers to nothing and is pushed as nil. Copies reference the same value; the
// registry slot is released on destruction, so every reference must go before its state is
// closed.
class Ref {
public:
    Ref() noexcept = default;
    // A reference to the value at the stack index of L (nil for an index past the top).
    Ref(lua_State* L, int index);
    Ref(const Ref& other);
    Ref(Ref&& other) noexcept;
    Ref& operator=(const Ref& other);
    Ref& operator=(Ref&& other) noexcept;
    ~Ref();

    // A reference to the value on top of L's stack, which is popped.
    static Ref pop(lua_State* L);

    void reset() noexcept;

    // The state the value belongs to (its main thread when known); null when empty.
    lua_State* state() const noexcept { return L; }
    bool empty() const noexcept { return L == nullptr; }
    // True when the reference holds a value other than nil.
    bool valid() const noexcept { return L != nullptr && ref != LUA_REFNIL; }

    // Lua's type of the value (LUA_TNIL when empty).
    int type() const;
    const char* typeName() const;

    // Pushes the value (nil when empty) onto a thread of the same state.
    void push(lua_State* target) const;

    // The value converted as a parameter of kind T would receive it.
    template <typename T>
    T as() const {
        lua_State* target = checkedState();
        StackGuard guard(target);
        push(target);
        return Convert<T>::read(target, -1);
    }

    // Reads value[key] with ordinary indexing (metamethods apply). A Lua error on the way
    // throws LuaError.
    template <typename T = Ref, typename K>
    T get(const K& key) const {
        lua_State* target = checkedState();
        StackGuard guard(target);
        push(target);
        Convert<std::decay_t<K>>::push(target, key);
        getIndexed(target);
        return Convert<T>::read(target, -1);
    }

    // Assigns value[key] = value with ordinary assignment (metamethods apply). A Lua error on
    // the way throws LuaError.
    template <typename K, typename V>
    void set(const K& key, const V& value) const {
        lua_State* target = checkedState();
        StackGuard guard(target);
        push(target);
        Convert<std::decay_t<K>>::push(target, key);
        Convert<std::decay_t<V>>::push(target, value);
        setIndexed(target);
    }

private:
    lua_State* checkedState() const;
    // Stack: object, key -> object, value.
    static void getIndexed(lua_State* L);
    // Stack: object, key, value -> object.
    static void setIndexed(lua_State* L);

    lua_State* L = nullptr;
    int ref = LUA_NOREF;
};

// A reference used as a table. It may hold any value; using a non-table as a table fails
// in the operation that does so.
class Table : public Ref {
public:
    using Ref::Ref;
    Table() noexcept = default;
    Table(const Ref& ref) : Ref(ref) {}
    Table(Ref&& ref) noexcept : Ref(std::move(ref)) {}

    // A new empty table in L's state.
    static Table create(lua_State* L, int arraySlots = 0, int recordSlots = 0);
};

// A reference to the argument, of any type; nil when missing.
template <>
struct Convert<Ref> {
    static constexpr int consumes = 1;
    static Ref read(lua_State* L, int index) { return Ref(L, index); }
    static int push(lua_State* L, const Ref& value) {
        value.push(L);
        return 1;
    }
};

template <>
struct Convert<Table> : Convert<Ref> {
    static Table read(lua_State* L, int index) { return Table(L, index); }
};

// Present for a table or a userdata.
template <>
struct Convert<std::optional<Table>> : OptionalPush<Table> {
    static std::optional<Table> read(lua_State* L, int index) {
        int type = lua_type(L, index);
        if (type != LUA_TTABLE && type != LUA_TUSERDATA) return std::nullopt;
        return Table(L, index);
    }
};

// A reference to a new Lua value made from a C++ value as a result conversion makes it
// (for kinds that make one value).
template <typename T>
Ref makeRef(lua_State* L, const T& value) {
    StackGuard guard(L);
    Convert<std::decay_t<T>>::push(L, value);
    return Ref(L, -1);
}

}  // namespace lua
