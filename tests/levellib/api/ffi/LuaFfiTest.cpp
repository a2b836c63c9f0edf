// LuaJIT reads the public header with ffi.cdef and calls the real library: its offsets and sizes
// must be the C++ layout.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <sstream>
#include <string>

#include "levellib/api/OssarLevel.h"

namespace {

// Cuts the public header down to the text between its two marker comments, because ffi.cdef has no
// preprocessor and stops at lines such as #include or #ifdef. An empty result stands for failure:
// a header that cannot be opened reads as empty text, so neither marker is found. SetUp turns that
// into a fatal failure.
std::string ffiDeclarations() {
    std::ifstream in(OSSARLEVEL_HEADER_PATH);
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    const std::string begin = "/* ffi-begin */";
    const size_t from = header.find(begin);
    const size_t to = header.find("/* ffi-end */");
    if (from == std::string::npos || to == std::string::npos) return {};
    return header.substr(from + begin.size(), to - from - begin.size());
}

// Each test gets its own Lua state, since gtest builds a fresh fixture object per test. Globals
// made by one script therefore never reach another test.
class LuaFfi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(state_);
        luaL_openlibs(L());
        const std::string declarations = ffiDeclarations();
        ASSERT_FALSE(declarations.empty());
        // The declarations go in as a global string instead of being pasted into the chunk, so
        // nothing in the header text needs escaping. The length is passed explicitly.
        lua_pushlstring(L(), declarations.data(), declarations.size());
        lua_setglobal(L(), "declarations");
        lua_pushstring(L(), OSSARLEVEL_LIBRARY_PATH);
        lua_setglobal(L(), "libraryPath");
        // ffi and lib are globals on purpose. Each call of run or number loads a separate chunk,
        // and a local would be gone when this one ends.
        run(R"(
            ffi = require("ffi")
            ffi.cdef(declarations)
            lib = ffi.load(libraryPath)
        )");
    }

    lua_State* L() { return state_.get(); }

    // On an error luaL_dostring leaves the message on top of the stack; popping it keeps the stack
    // level for the next call. The failure is not fatal, so the calling test goes on.
    void run(const char* chunk) {
        if (luaL_dostring(L(), chunk) != 0) {
            ADD_FAILURE() << lua_tostring(L(), -1);
            lua_pop(L(), 1);
        }
    }

    // Wraps the expression in tonumber so that numeric FFI values become plain Lua numbers. A
    // script error is recorded and gives -1. A result that is not a number, such as nil or a
    // boolean, is read by lua_tonumber as 0.
    long long number(const std::string& expression) {
        const std::string chunk = "return tonumber(" + expression + ")";
        if (luaL_dostring(L(), chunk.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L(), -1);
            lua_pop(L(), 1);
            return -1;
        }
        const long long value = static_cast<long long>(lua_tonumber(L(), -1));
        lua_pop(L(), 1);
        return value;
    }

private:
    // The deleter closes the state when the fixture goes away. If luaL_newstate returns null,
    // unique_ptr does not call lua_close, and SetUp stops on its first check.
    std::unique_ptr<lua_State, decltype(&lua_close)> state_{luaL_newstate(), &lua_close};
};

TEST_F(LuaFfi, OffsetsAndSizesAgreeWithCpp) {
    struct Field {
        const char* record;
        const char* field;
        size_t offset;
    };
// One pair of tokens yields both the strings for Lua and the C++ offset, so the two sides cannot
// end up naming different fields.
#define FIELD(T, f) \
    Field { #T, #f, offsetof(T, f) }
    const Field fields[] = {
        FIELD(ItemCountPair, count),
        FIELD(OssarLevel_GenerationParameters, zone),
        FIELD(OssarLevel_GenerationParameters, forcedBoss),
        FIELD(OssarLevel_GenerationParameters, upgradeEnemies),
        FIELD(OssarLevel_GenerationParameters, minibossVariantB),
        FIELD(OssarLevel_GenerationParameters, runFlags),
        FIELD(OssarLevel_GenerationParameters, shopkeeperDead),
        FIELD(OssarLevel_GenerationParameters, ghostDepth),
        FIELD(OssarLevel_GenerationParameters, ghostFloor),
        FIELD(OssarLevel_GenerationParameters, startEnemies),
        FIELD(OssarLevel_GenerationParameters, itemCounts),
        FIELD(OssarLevel_GenerationParameters, numItemCounts),
        FIELD(OssarLevel_GenerationParameters, carriedEnemies),
        FIELD(OssarLevel_GenerationParameters, bossesFought),
        FIELD(OssarLevel_GenerationParameters, shrinesSeen),
        FIELD(OssarLevel_GenerationParameters, altShopPlaced),
        FIELD(TileGridView, cells),
        FIELD(EnemyView, facing),
        FIELD(ItemView, name),
        FIELD(ItemView, amount),
        FIELD(ItemView, kind),
        FIELD(TrapView, detail),
        FIELD(ShrineView, kind),
        FIELD(LevelDataView, specialRoomGrid),
        FIELD(LevelDataView, enemies),
        FIELD(LevelDataView, numShrines),
        FIELD(LevelDataView, bossNumber),
        FIELD(LevelDataView, itemCounts),
        FIELD(LevelDataView, carriedEnemies),
        FIELD(LevelDataView, shrinesSeen),
        FIELD(LevelDataView, altShopPlaced),
    };
#undef FIELD
    // For ItemView and kind the Lua expression is ffi.offsetof("ItemView", "kind"). Record and
    // field are printed on a mismatch, as the two numbers alone would not tell which row failed.
    for (const auto& f : fields) {
        EXPECT_EQ(number(std::string("ffi.offsetof(\"") + f.record + "\", \"" + f.field + "\")"),
                  static_cast<long long>(f.offset))
            << f.record << "." << f.field;
    }
    // Sizes catch what the offsets miss: a difference after the last listed field, or in trailing
    // padding, which would shift the later elements of an array. TileCellView is covered only
    // here.
    const std::pair<const char*, size_t> sizes[] = {
        {"ItemCountPair", sizeof(ItemCountPair)},
        {"OssarLevel_GenerationParameters", sizeof(OssarLevel_GenerationParameters)},
        {"TileCellView", sizeof(TileCellView)},
        {"TileGridView", sizeof(TileGridView)},
        {"EnemyView", sizeof(EnemyView)},
        {"ItemView", sizeof(ItemView)},
        {"TrapView", sizeof(TrapView)},
        {"ShrineView", sizeof(ShrineView)},
        {"LevelDataView", sizeof(LevelDataView)},
    };
    for (auto [name, size] : sizes) {
        EXPECT_EQ(number(std::string("ffi.sizeof(\"") + name + "\")"), static_cast<long long>(size)) << name;
    }
}

// ffi.new returns zeroed memory, which would hide a field that the library leaves unwritten but
// that is expected to be 0. Filling with 0x33 first makes such a field show.
TEST_F(LuaFfi, ScriptsMakeDefaultParametersByFieldName) {
    run(R"(
        params = ffi.new("OssarLevel_GenerationParameters")
        ffi.fill(params, ffi.sizeof(params), 0x33)
        lib.OssarLevel_makeDefaultParameters(params)
    )");
    EXPECT_EQ(number("params.zone"), 1);
    EXPECT_EQ(number("params.floor"), 1);
    EXPECT_EQ(number("params.forcedBoss"), 0);
    // Empty slots are not zero: an enemy slot holds the lowest int16 value and a shrine slot holds
    // 255.
    EXPECT_EQ(number("params.startEnemies[3]"), -32768);
    EXPECT_EQ(number("params.carriedEnemies[0]"), -32768);
    EXPECT_EQ(number("params.shrinesSeen[15]"), 255);
    EXPECT_EQ(number("params.numItemCounts"), 0);
    // A comparison gives a boolean, which tonumber turns into nil, so the result is mapped to 1 or
    // 0 by hand.
    EXPECT_EQ(number("params.seedText == nil and 1 or 0"), 1);
    EXPECT_EQ(number("params.itemCounts == nil and 1 or 0"), 1);
}

}  // namespace
