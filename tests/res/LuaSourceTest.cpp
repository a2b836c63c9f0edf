/*
 * Runs res::LuaSource over small Lua functions written inline and checks what its load, exists and
 * list calls return. Each request reaches the function as a table, and the function answers by
 * setting data, exists or resources on it. Failures are checked twice: in the returned value and
 * in the captured log lines, where an empty log is as much a part of the contract as a message.
 * The later tests let the function read through the source again, to check the nesting limit, and
 * count registry references to find leaks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lua/Function.h"
#include "lua/LuaTestHelpers.h"
#include "lua/NestedCall.h"
#include "res/LuaSource.h"
#include "scriptdata/ArrayContext.h"
#include "support/LogCapture.h"

namespace {

using testsupport::LogCapture;

class LuaSourceTest : public luatest::LuaTest {
protected:
    // A source over the function the chunk returns.
    std::unique_ptr<res::LuaSource> makeSource(const std::string& chunk,
                                               qorc::ArrayContext* context = nullptr) {
        // Needs a chunk that returns the function rather than one that is the function itself.
        lua::ProtectedFunction function(luatest::eval<lua::Ref>(L, chunk));
        return std::make_unique<res::LuaSource>(context, function);
    }

    // The buffer starts out holding "kept", so a failed load that cleared or overwrote it would
    // give something other than "<false:kept>".
    static std::string load(res::LuaSource& source, const std::string& name) {
        std::vector<char> data{'k', 'e', 'p', 't'};
        bool loaded = source.loadResource(name, data);
        std::string bytes(data.begin(), data.end());
        return loaded ? bytes : "<false:" + bytes + ">";
    }

    // The fixture is built anew for every test, so no test sees log lines of another. Each take()
    // is expected to give only the lines since the one before, which the loops below rely on.
    LogCapture logLines{{"LuaSource"}, LogCapture::LoggersLevel};
};

TEST_F(LuaSourceTest, RequestsCarryEventAndArgumentsAndAreIndependent) {
    auto source = makeSource(R"(
        seen = {}
        return function(r)
            seen[#seen + 1] = table.concat({r.event, tostring(r.name), tostring(r.path), tostring(r.flags)}, ',')
            if r.event == 'load' then r.data = 'abc' end
            if r.event == 'list' then r.resources = {'x', 'y'} end
        end
    )");
    // The three calls share one function but not one request table. The list request shows nil for
    // name although the two before it carried one.
    EXPECT_EQ(load(*source, "a/b.txt"), "abc");
    // Only load and list are answered by this function, so the check request comes back without
    // exists and counts as false.
    EXPECT_FALSE(source->resourceExists("a/b.txt"));
    // The flags arrive in Lua as the plain number 29, which is 1 + 4 + 8 + 16, several bits at
    // once.
    EXPECT_EQ(source->getResourceList("sub/", static_cast<fs::ListFlags>(29)),
              (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(luatest::eval<std::string>(L, "return table.concat(seen, ';')"),
              "load,a/b.txt,nil,nil;check,a/b.txt,nil,nil;list,nil,sub/,29");
    EXPECT_EQ(logLines.take(), "");
}

// The expected bytes are a std::string because some contain a zero byte, where a plain C string
// would end.
struct DataCase {
    const char* answer;
    std::string expected;
    std::string log;
};

TEST_F(LuaSourceTest, DataAsStringOrArrayID) {
    qorc::ArrayContext context;
    // Each array is two bytes: its digit, then a zero. The content thus tells which ID was looked
    // up, and the trailing zero shows that the whole array is copied rather than a C string.
    for (int i = 1; i <= 8; ++i) {
        std::int32_t id = context.newArray(2);
        static_cast<char*>(context.getArrayInfo(id).data)[0] = static_cast<char>('0' + i);
    }
    // Fractional IDs go to the nearest array: 7.4 reads array 7 and 7.5 reads array 8. An empty
    // string is a successful load of no bytes, while nil means no answer and fails without a log
    // line. An ID without an array or a value of the wrong type fails with a warning.
    const DataCase cases[] = {
        {"'abc'", "abc", ""},
        {"'a\\0b'", std::string("a\0b", 3), ""},
        {"''", "", ""},
        {"7.4", std::string("7\0", 2), ""},
        {"7.5", std::string("8\0", 2), ""},
        {"nil", "<false:kept>", ""},
        {"42", "<false:kept>", "warning|Invalid array returned for virtual Lua resource 'r'\n"},
        {"{}", "<false:kept>", "warning|Invalid data type 'table' returned for virtual Lua resource 'r'\n"},
        {"true", "<false:kept>",
         "warning|Invalid data type 'boolean' returned for virtual Lua resource 'r'\n"},
    };
    for (const DataCase& c : cases) {
        auto source = makeSource(std::string("return function(r) r.data = ") + c.answer + " end", &context);
        EXPECT_EQ(load(*source, "r"), c.expected) << c.answer;
        EXPECT_EQ(logLines.take(), c.log) << c.answer;
    }
}

TEST_F(LuaSourceTest, ArrayIDWithoutArrayContextIsRefused) {
    // makeSource passes a null context by default, so even a plausible ID such as 1 cannot be
    // looked up. The load fails with a warning and leaves the buffer alone.
    auto source = makeSource("return function(r) r.data = 1 end");
    EXPECT_EQ(load(*source, "img"), "<false:kept>");
    EXPECT_EQ(logLines.take(),
              "warning|Attempt to load virtual Lua resource 'img' via array without a valid array context\n");
}

TEST_F(LuaSourceTest, OnlyABooleanExistsAnswerCounts) {
    // Lua itself treats 1 and 'true' as true in a condition. Here they count as false, so a script
    // has to set a real boolean.
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"false", false}, {"1", false}, {"'true'", false}};
    for (const auto& [answer, expected] : cases) {
        auto source = makeSource(std::string("return function(r) r.exists = ") + answer + " end");
        EXPECT_EQ(source->resourceExists("x"), expected) << answer;
    }
}

TEST_F(LuaSourceTest, ListingTakesStringElementsUpToTheLength) {
    // A number in the list becomes an empty string instead of being dropped, so 'b' stays the
    // third element. An answer that is no table gives an empty list. Length and elements are read
    // through metamethods: __len says 2, so __index is asked for 1 and 2.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"{'a', 5, 'b'}", {"a", "", "b"}},
        {"'a'", {}},
        {"setmetatable({}, {__len = function() return 2 end, __index = function(_, i) return 'n' .. i end})",
         {"n1", "n2"}},
    };
    for (const auto& [answer, expected] : cases) {
        auto source = makeSource(std::string("return function(r) r.resources = ") + answer + " end");
        EXPECT_EQ(source->getResourceList("", static_cast<fs::ListFlags>(1)), expected) << answer;
    }
}

TEST_F(LuaSourceTest, ScriptErrorsAreSwallowedAndOnlyTheAnswerCounts) {
    // The error comes before data is set, so the request holds no answer and the load fails.
    auto before = makeSource("return function(r) error('early') r.data = 'x' end");
    EXPECT_EQ(load(*before, "a"), "<false:kept>");
    // The request table is read even after the function has failed, so data set before the error
    // still counts. Neither error is logged.
    auto after = makeSource("return function(r) r.data = 'x' error('late') end");
    EXPECT_EQ(load(*after, "a"), "x");
    EXPECT_EQ(logLines.take(), "");
}

TEST_F(LuaSourceTest, FailuresReadingTheAnswerAreLogged) {
    // The functions here return normally and the errors come up only when the source reads the
    // answer, as that runs __len or, for a field that is not set, __index. Errors of this kind are
    // logged, unlike errors from the function itself. Level 0 keeps Lua from putting a position in
    // front of the message, so the lines can be compared exactly.
    auto source = makeSource(R"(
        return function(r)
            if r.event == 'list' then
                r.resources = setmetatable({}, {__len = function() error('no length', 0) end})
            else
                setmetatable(r, {__index = function() error('no answer', 0) end})
            end
        end
    )");
    EXPECT_EQ(load(*source, "a"), "<false:kept>");
    // A failed existence check is logged with the same wording as a load.
    EXPECT_FALSE(source->resourceExists("b"));
    EXPECT_TRUE(source->getResourceList("p", static_cast<fs::ListFlags>(1)).empty());
    EXPECT_EQ(logLines.take(),
              "error|Error while loading virtual Lua resource 'a': no answer\n"
              "error|Error while loading virtual Lua resource 'b': no answer\n"
              "error|Error while listing virtual Lua resources in 'p': no length\n");
}

// Scripts read resources through a bound function, as the resource bridge offers them.
void publishRead(lua_State* L, res::LuaSource*& source) {
    // The caller's pointer variable is captured by reference, not its value, so a test can publish
    // read first and aim it at a source later. The variable must outlive the calls and point to a
    // live source whenever a script calls read.
    lua::pushFunction(L, std::function<std::optional<std::string>(std::string)>(
                             [&source](std::string name) -> std::optional<std::string> {
                                 std::vector<char> data;
                                 if (!source->loadResource(name, data)) return std::nullopt;
                                 return std::string(data.begin(), data.end());
                             }));
    lua_setglobal(L, "read");
}

TEST_F(LuaSourceTest, ReadingItselfPastTheNestingLimitLogsOneError) {
    res::LuaSource* self = nullptr;
    publishRead(L, self);
    const std::string overflow =
        "error|Error while loading virtual Lua resource 'x': "
        "stack overflow: calls from Lua into the engine nested deeper than 200\n";
    struct Case {
        const char* body;
        bool tracebackHandler;
    };
    // The first two differ only in the message handler: with debug.traceback in place the logged
    // line must still be the same, without a stack trace added.
    const Case cases[] = {
        {"r.data = read(r.name)", false},
        {"r.data = read(r.name)", true},
        // Every level hands the error on: still one line.
        {"local ok, e = pcall(read, r.name) if not ok then error(e, 0) end r.data = e", false},
    };
    for (const Case& c : cases) {
        luatest::run(L, "calls = 0");
        lua::Ref function = luatest::eval<lua::Ref>(
            L, std::string("return function(r) calls = calls + 1 ") + c.body + " end");
        lua::Ref handler =
            c.tracebackHandler ? luatest::eval<lua::Ref>(L, "return debug.traceback") : lua::Ref();
        res::LuaSource source(nullptr, lua::ProtectedFunction(function, handler));
        // Has to happen before the load, since read follows this pointer to get back into the same
        // source.
        self = &source;
        EXPECT_EQ(load(source, "x"), "<false:kept>") << c.body;
        EXPECT_EQ(logLines.take(), overflow) << c.body;
        // The first call comes from here, the others through 200 nested reads.
        EXPECT_EQ(luatest::eval<int>(L, "return calls"), 201) << c.body;
        // The error is reported once for each outermost read, not once for the life of the source,
        // so the second read logs the same line again.
        EXPECT_EQ(load(source, "x"), "<false:kept>") << "a second read reports again";
        EXPECT_EQ(logLines.take(), overflow) << c.body;
    }
}

// A function that reads itself twice and goes on after a failed read would call itself about
// 2^limit times; once the limit is hit the rest of the outermost read fails at once.
TEST_F(LuaSourceTest, OnceTheNestingLimitIsHitTheOutermostReadFailsFast) {
    res::LuaSource* self = nullptr;
    publishRead(L, self);
    // Small enough that a regression still ends: 2^16 is about 65,000 calls, while the default of
    // 200 would never finish.
    const int limit = 16;
    // The limit is not tied to this test's Lua state, so the old value is put back at the end. The
    // checks in between are EXPECTs, which do not leave the test early and so cannot skip that.
    const int previous = lua::setNestedCallLimit(limit);
    const std::string overflow =
        "error|Error while loading virtual Lua resource 'x': "
        "stack overflow: calls from Lua into the engine nested deeper than 16\n";
    const char* bodies[] = {
        // The error ends the deepest function; every level above reads on.
        "read(r.name) read(r.name) r.data = 'answer'",
        // Every level catches the error itself: the source never sees it.
        "pcall(read, r.name) pcall(read, r.name) r.data = 'answer'",
    };
    for (const char* body : bodies) {
        luatest::run(L, "calls = 0");
        res::LuaSource source(nullptr,
                              lua::ProtectedFunction(luatest::eval<lua::Ref>(
                                  L, std::string("return function(r) calls = calls + 1 ") + body + " end")));
        self = &source;
        // Both bodies end by setting an answer, yet the load must fail: hitting the limit counts
        // against the whole outermost read, even where the script caught the error with pcall.
        EXPECT_EQ(load(source, "x"), "<false:kept>") << body;
        EXPECT_EQ(logLines.take(), overflow) << body;
        // The first call comes from here, the others through the nested reads down to the limit.
        EXPECT_EQ(luatest::eval<int>(L, "return calls"), limit + 1) << body;
        // The counter starts again from zero, so the same 17 calls, 1 + 16, show that the second
        // read could go down to the full limit and was not cut short by the first.
        luatest::run(L, "calls = 0");
        EXPECT_EQ(load(source, "x"), "<false:kept>") << "the next outermost read starts afresh";
        EXPECT_EQ(luatest::eval<int>(L, "return calls"), limit + 1) << body;
        EXPECT_EQ(logLines.take(), overflow) << body;
    }
    lua::setNestedCallLimit(previous);
}

TEST_F(LuaSourceTest, RequestsAndReplacedFunctionsLeaveNoRegistryReferences) {
    lua::Ref first =
        luatest::eval<lua::Ref>(L, "return function(r) r.data = 'a' r.exists = true r.resources = {'x'} end");
    lua::Ref second = luatest::eval<lua::Ref>(L, "return function(r) error('fails') end");
    // Taken after both functions are held by first and second, so any difference from here on
    // belongs to the source or its requests.
    int before = luatest::liveReferences(L);
    {
        res::LuaSource source(nullptr, lua::ProtectedFunction(first));
        EXPECT_EQ(load(source, "a"), "a");
        EXPECT_TRUE(source.resourceExists("a"));
        EXPECT_EQ(source.getResourceList("", static_cast<fs::ListFlags>(1)).size(), 1u);
        int holding = luatest::liveReferences(L);
        source.setFunction(lua::ProtectedFunction(second));
        EXPECT_EQ(load(source, "a"), "<false:kept>");
        // Replacing the function must release the old one as the new one is taken, and the failed
        // load in between must not leave its request table behind.
        EXPECT_EQ(luatest::liveReferences(L), holding);
        source.unsetFunction();
        EXPECT_EQ(luatest::liveReferences(L), before);
        // Gives the source a function again, so that its destructor has something to release at
        // the end of the scope.
        source.setFunction(lua::ProtectedFunction(first));
    }
    EXPECT_EQ(luatest::liveReferences(L), before);
    // The calls must also leave the Lua stack as they found it, or repeated requests would slowly
    // fill it.
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaSourceTest, WithoutFunctionEverythingFailsQuietly) {
    auto source = makeSource("return function(r) r.data = 'x' r.exists = true r.resources = {'a'} end");
    EXPECT_EQ(load(*source, "a"), "x");
    source->unsetFunction();
    EXPECT_EQ(load(*source, "a"), "<false:kept>");
    EXPECT_FALSE(source->resourceExists("a"));
    EXPECT_TRUE(source->getResourceList("", static_cast<fs::ListFlags>(1)).empty());
    // A source built without a function and one given an empty ProtectedFunction must act just
    // like one whose function was taken away: they fail without calling Lua or logging anything.
    res::LuaSource empty(nullptr);
    EXPECT_FALSE(empty.resourceExists("a"));
    res::LuaSource unbound(nullptr, lua::ProtectedFunction());
    EXPECT_EQ(load(unbound, "a"), "<false:kept>");
    EXPECT_EQ(logLines.take(), "");
}

}  // namespace
