/*
 * Runs Lua snippets against the compression and array context functions, with both bridges loaded
 * into one script state by the fixture's constructor. The tests hand code to eval and compare what
 * comes back, so arguments and results cross between Lua and C++.
 */
#include "scripting/bridges/ArrayBridge.h"
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/UtilityBridge.h"

namespace {

class UtilityBridgeTest : public bridgetest::BridgeTest {
protected:
    UtilityBridgeTest() {
        start({std::make_shared<lua::UtilityBridge>(), std::make_shared<lua::ArrayBridge>(context)});
    }

    // Initialised before the constructor body runs, so the bridge made there can already take it.
    qorc::ArrayContext context;
};

TEST_F(UtilityBridgeTest, EmptyTextCompressesToACountAndAStream) {
    std::string compressed = eval("return bridge.util.compress('', 6)");
    // The first four bytes hold the uncompressed length, 0 here, and a stream follows even when
    // there is nothing to compress.
    ASSERT_GT(compressed.size(), 4u);
    EXPECT_EQ(compressed.substr(0, 4), std::string(4, '\0'));
    EXPECT_EQ(eval("return type(bridge.util.decompress(bridge.util.compress('', 6)))"), "string");
    EXPECT_EQ(eval("return bridge.util.decompress(bridge.util.compress('', 6))"), "");
}

TEST_F(UtilityBridgeTest, RoundTripsKeepEveryByte) {
    EXPECT_TRUE(
        eval<bool>("local s = 'a\\0b\\0\\0c' .. string.rep('xyz', 100) "
                   "return bridge.util.decompress(bridge.util.compress(s, 9)) == s"));
    // Without a level the text is stored as it is: the plain find meets it unchanged inside the
    // result.
    EXPECT_TRUE(
        eval<bool>("local s = 'stored text' local z = bridge.util.compress(s) "
                   "return z:find(s, 1, true) ~= nil and bridge.util.decompress(z) == s"));
}

TEST_F(UtilityBridgeTest, FailuresGiveNil) {
    // In order: two levels out of range, input shorter than the length field, a stream cut by two
    // bytes, a length of 4 for five bytes of text, and a length of 4294967295 before a few bytes.
    const char* calls[] = {
        "bridge.util.compress('x', 10)",
        "bridge.util.compress('x', -2)",
        "bridge.util.decompress('abc')",
        "bridge.util.decompress(bridge.util.compress('hello', 6):sub(1, -3))",
        "bridge.util.decompress('\\4\\0\\0\\0' .. bridge.util.compress('hello', 6):sub(5))",
        "bridge.util.decompress('\\255\\255\\255\\255\\120\\156\\1\\2\\3\\4')",
    };
    for (const char* call : calls)
        EXPECT_EQ(eval(std::string("local r = ") + call + " return r == nil and 'nil' or type(r)"), "nil")
            << call;
}

TEST_F(UtilityBridgeTest, ArrayContextID) {
    EXPECT_EQ(eval<int>("return bridge.array.getContext()"), context.getID());
}

}  // namespace
