/*
 * Checks the references that keep Lua values alive from C++ by holding them in registry slots. The
 * tests count slots to follow ownership, and index through references to see that metamethods run
 * and Lua errors arrive as exceptions.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/Error.h"
#include "lua/Function.h"
#include "lua/LuaError.h"
#include "lua/LuaTestHelpers.h"
#include "lua/Ref.h"

namespace {

class RefTest : public luatest::LuaTest {
protected:
    int liveReferences() { return luatest::liveReferences(L); }
};

TEST_F(RefTest, CopiesMovesAndResetsManageRegistrySlots) {
    // The state may already hold references of its own, so later counts are relative to this one.
    int before = liveReferences();
    {
        lua::Ref table = lua::Table::create(L);
        lua::Ref copy = table;
        EXPECT_EQ(liveReferences(), before + 2);
        // A move hands over the slot and empties the source, so the count stays at two.
        lua::Ref moved = std::move(copy);
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(liveReferences(), before + 2);
        copy = moved;
        // The assignment before this took a third slot; the reset gives one back.
        moved.reset();
        EXPECT_EQ(liveReferences(), before + 2);
        copy.set("k", 1);
        // Both references name one table, so a write through copy shows through table.
        EXPECT_EQ(table.get<int>("k"), 1);
    }
    EXPECT_EQ(liveReferences(), before);
}

TEST_F(RefTest, EmptyAndNilReferences) {
    lua::Ref empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_EQ(empty.type(), LUA_TNIL);
    lua_pushnil(L);
    lua::Ref nil = lua::Ref::pop(L);
    EXPECT_FALSE(nil.valid());
    // A stored nil is not valid, but it is not empty either: empty means that nothing was ever
    // referenced.
    EXPECT_FALSE(nil.empty());
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_THROW(empty.get<int>("x"), Error);
}

TEST_F(RefTest, IndexingHonoursMetamethodsAndReportsLuaErrors) {
    lua::Ref proxy = luatest::eval<lua::Ref>(L, R"(
        local store = {}
        return setmetatable({}, {
            __index = function(_, k) if k == 'bad' then error('no such field', 0) end return store[k] end,
            __newindex = function(_, k, v) store[k] = v .. '!' end })
    )");
    proxy.set("a", "x");
    // The '!' added by __newindex shows that the write went through the metamethod.
    EXPECT_EQ(proxy.get<std::string>("a"), "x!");
    try {
        proxy.get<lua::Ref>("bad");
        FAIL() << "expected LuaError";
    } catch (const lua::LuaError& error) {
        EXPECT_STREQ(error.what(), "no such field");
    }
    lua::Ref number = luatest::eval<lua::Ref>(L, "return 5");
    EXPECT_THROW(number.get<int>("x"), lua::LuaError);
    EXPECT_THROW(number.set("x", 1), lua::LuaError);
    lua::Table plain = lua::Table::create(L);
    // An empty reference used as a key acts as nil, which Lua refuses as a table index.
    EXPECT_THROW(plain.set(lua::Ref(), 1), lua::LuaError);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(RefTest, MadeFromCppValues) {
    // The explicit length keeps the zero byte inside the text.
    EXPECT_EQ(lua::makeRef(L, std::string("a\0b", 3)).as<std::string>(), std::string("a\0b", 3));
    EXPECT_EQ(lua::makeRef(L, 2.5).type(), LUA_TNUMBER);
    EXPECT_EQ(lua::makeRef(L, std::optional<int>()).type(), LUA_TNIL);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(RefTest, ReferenceMadeInACoroutineOutlivesIt) {
    lua::Ref kept;
    lua::pushFunction(L, std::function<void(lua::Ref)>([&](lua::Ref value) { kept = std::move(value); }));
    lua_setglobal(L, "keep");
    luatest::run(L, "coroutine.wrap(function() keep({answer = 42}) end)() collectgarbage() collectgarbage()");
    // The reference is tied to the main state and not to the coroutine that passed the value, so
    // it still works after that coroutine has been collected.
    EXPECT_EQ(kept.state(), L);
    EXPECT_EQ(kept.get<int>("answer"), 42);
}

}  // namespace
