/*
 * Publishes C++ functions under dotted names and calls them from Lua through the global table
 * `bridge`. One test goes the way a bridge does, where load leads to onLoad and its bindings; the
 * others bind on a loader directly. Results and errors are read back by evaluating short scripts
 * in the manager's state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "foundation/Error.h"
#include "lua/AbstractBridge.h"
#include "lua/BridgeLoader.h"
#include "lua/LuaTestHelpers.h"

namespace {

// A bridge publishing in every form of the loader.
class CounterBridge : public lua::AbstractBridge {
public:
    // The member function and the capturing lambda both work on this object, so scripts must not
    // call them after the bridge is gone.
    void onLoad(lua::BridgeLoader& loader) override {
        loader.bind<&CounterBridge::add>("counter.add", *this);
        loader.bind("counter.get", std::function<int()>([this] { return total; }));
        loader.bind<&twice>("counter.twice");
        loader.bind("counter.name", [] { return std::string("counter"); });
    }

    int total = 0;

private:
    void add(int amount) { total += amount; }
    static int twice(int value) { return 2 * value; }
};

class BridgeLoaderTest : public ::testing::Test {
protected:
    BridgeLoaderTest() { manager.loadBaseLibraries(); }

    lua_State* L() const { return manager.getState(); }
    std::string eval(const std::string& code) const { return luatest::eval<std::string>(L(), code); }

    // Must stay declared before the loader, which is constructed from it.
    lua::LuaManager manager;
    lua::BridgeLoader loader{manager};
};

TEST_F(BridgeLoaderTest, BridgePublishesBelowBridgeInEveryForm) {
    CounterBridge bridge;
    bridge.load(manager);
    // The member takes an int: 2.5 rounds to 3 and the string '4' converts to 4, so the total is
    // 7.
    luatest::run(L(), "bridge.counter.add(2.5) bridge.counter.add('4')");
    EXPECT_EQ(bridge.total, 7);
    // The three results are joined without separators: 7, then 42, then the name.
    EXPECT_EQ(eval("local c = bridge.counter return c.get() .. c.twice(21) .. c.name()"), "742counter");
}

TEST_F(BridgeLoaderTest, EmptyNameIsRefusedAndNothingIsPublished) {
    try {
        loader.bind("", [] {});
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.getErrorText(), "Function name cannot be empty!");
    }
    // The overload taking a std::function must refuse the empty name as well.
    EXPECT_THROW(loader.bind("", std::function<void()>()), Error);
    // The name is rejected before anything is created, so not even the `bridge` table exists.
    EXPECT_EQ(eval("return type(bridge)"), "nil");
}

TEST_F(BridgeLoaderTest, NamesWithEmptyPiecesPublishAtTheSamePlace) {
    int calls = 0;
    // Empty pieces between or around the dots are skipped, so all four spellings bind the same
    // field. The shared counter rises by one per round, which shows that the bound function really
    // ran.
    for (const char* name : {"ecs.getID", "ecs..getID", ".ecs.getID", "ecs.getID."}) {
        loader.bind(name, std::function<int()>([&calls] { return ++calls; }));
        std::string result = eval("return type(bridge.ecs) .. bridge.ecs.getID()");
        EXPECT_EQ(result, "table" + std::to_string(calls)) << name;
    }
}

TEST_F(BridgeLoaderTest, RebindingReplacesAndBindingBelowAFunctionFails) {
    loader.bind("core.log", [] { return 1; });
    loader.bind("core.log", [] { return 2; });
    EXPECT_EQ(eval("return bridge.core.log()"), "2");
    try {
        // `log` already holds a function and cannot take a field. The error names that piece, the
        // full path and the type found, and the earlier binding survives.
        loader.bind("core.log.level", [] { return 3; });
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.getErrorText(),
                  "Non-table encountered at 'log' while attempting to assign global 'bridge.core.log.level' "
                  "(type = function)");
    }
    EXPECT_EQ(eval("return type(bridge.core.log)"), "function");
}

TEST_F(BridgeLoaderTest, ResultCountsAndEmptyFunction) {
    loader.bind("none", [](int) {});
    loader.bind("absent", [] { return std::optional<std::tuple<std::string, std::string>>(); });
    loader.bind("empty", std::function<int()>());
    EXPECT_EQ(eval("return select('#', bridge.none(1))"), "0");
    // An empty optional gives a single nil, even though its tuple would have given two results.
    EXPECT_EQ(eval("return select('#', bridge.absent()) .. type(bridge.absent())"), "1nil");
    // An empty std::function can be bound; the error comes only when a script calls it.
    EXPECT_EQ(eval("local ok, e = pcall(bridge.empty) return tostring(ok) .. e"), "falsebad_function_call");
}

TEST_F(BridgeLoaderTest, ErrorFromBridgeFunctionReachesTheScript) {
    loader.bind("fail", [](std::string text) -> int { throw Error(text); });
    // The script sees the error's what() text, which ends in a colon and a line break, unlike
    // getErrorText.
    EXPECT_EQ(eval("local ok, e = pcall(bridge.fail, 'broken') return e"), "broken:\n");
}

}  // namespace
