/*
 * Tests the resource functions of bridge.res from Lua, over files in the fake game and in a
 * temporary folder. A typical test writes its files, calls startBridge(), mounts sources by script
 * or directly on the loader, and compares what scripts read, list or hash. Change events take a
 * path of their own: a source reports them, the bridge gathers them by name, and pollAll() drains
 * them. Several tests use Lua functions as sources and cover nested reads, changes to the sources
 * during a request, and the closing of the Lua state.
 */
#include <SFML/System/InputStream.hpp>
#include <chrono>
#include <set>
#include <thread>

#include "lua/NestedCall.h"
#include "res/MemorySource.h"
#include "scripting/bridges/ResourceBridgeFixture.h"

namespace {

using bridgetest::ResourceBridgeTest;
using Change = std::pair<std::string, int>;

// Polls every pending change through the scripts, in the order they come.
std::vector<Change> pollAll(lua_State* L) {
    std::vector<Change> changes;
    // The limit of 100 polls turns a queue that never runs dry into a failed comparison instead of
    // an endless loop.
    for (int i = 0; i < 100; ++i) {
        std::vector<lua::Ref> results = luatest::run(L, "return bridge.res.pollChanges()");
        // A nil first result means that nothing is pending; otherwise the two results are the
        // resource name and its event flags.
        if (results.empty() || results.front().type() == LUA_TNIL) break;
        changes.emplace_back(results.at(0).as<std::string>(), results.at(1).as<int>());
    }
    return changes;
}

TEST_F(ResourceBridgeTest, EventsOfOneNameCombineUntilPolled) {
    startBridge();
    auto source = std::make_shared<res::testing::MemorySource>();
    loader.addSource(source, 5, "memory");
    EXPECT_TRUE(pollAll(L()).empty());

    source->fireEvent({res::ResourceEvent::FileAdded, "a.txt"});
    source->fireEvent({res::ResourceEvent::FileModified, "a.txt"});
    // The flags of both events are joined into one entry: 4 for added and 1 for modified make 5.
    EXPECT_EQ(pollAll(L()), (std::vector<Change>{{"a.txt", 5}}));

    source->fireEvent({res::ResourceEvent::FileRemoved, "b"});
    source->fireEvent({res::ResourceEvent::FolderModified, ""});
    std::vector<Change> changes = pollAll(L());
    // Compared as sets, so the order between different names doesn't matter. The size check below
    // then rules out a name reported twice, which a set would hide.
    EXPECT_EQ(std::set<Change>(changes.begin(), changes.end()), (std::set<Change>{{"b", 8}, {"", 2}}));
    EXPECT_EQ(changes.size(), 2u);

    source->fireEvent({res::ResourceEvent::FileModified, "a.txt"});
    // Polling dropped the earlier flags of this name, so only the new 1 is reported and not 5
    // again.
    EXPECT_EQ(pollAll(L()), (std::vector<Change>{{"a.txt", 1}}));
}

TEST_F(ResourceBridgeTest, ChangesSurviveAScriptReset) {
    startBridge();
    auto source = std::make_shared<res::testing::MemorySource>();
    loader.addSource(source, 5, "memory");
    source->fireEvent({res::ResourceEvent::FileAdded, "kept"});
    // The global proves that init() really replaced the Lua state: it is gone afterwards, while
    // the event fired before is still pending. Pending changes must therefore not be kept in the
    // Lua state.
    run("marker = true");
    host.init();
    EXPECT_FALSE(eval<bool>("return marker ~= nil"));
    EXPECT_EQ(pollAll(L()), (std::vector<Change>{{"kept", 4}}));
}

TEST_F(ResourceBridgeTest, FileWrittenIntoAPolledDirectoryIsReported) {
    startBridge();
    std::filesystem::create_directories(files / "watched");
    // The last argument turns on watching the folder, and the one before it would look the path up
    // below the external asset path. The prefix 'mods/' appears in front of the reported name.
    run("bridge.res.addDirectorySource('w', 'mods/', 3, " + quoted("watched") + ", false, true)");
    writeFile("watched/new.txt", "x");
    std::vector<Change> changes;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The new file is noticed only through the game's own pollChanges(), which may need several
    // rounds. The loop gives it up to ten seconds and pauses 20 ms between tries.
    while (changes.empty() && std::chrono::steady_clock::now() < deadline) {
        game.getResources().pollChanges();
        changes = pollAll(L());
        if (changes.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().first, "mods/new.txt");
    // Either flag will do, as the file may be seen as new or, once its content arrives, as
    // modified.
    EXPECT_TRUE(changes.front().second & (res::ResourceEvent::FileAdded | res::ResourceEvent::FileModified));
}

TEST_F(ResourceBridgeTest, ReadsBytesExactly) {
    // The explicit length is needed because a string built from the bare literal would end at the
    // zero byte. The byte 0xff isn't valid UTF-8 and would show a text conversion on the way.
    game.writeFile("bin.dat", std::string("a\0b\xff", 4));
    game.writeFile("empty.txt", "");
    startBridge();
    EXPECT_EQ(bytes("return bridge.res.readFileToString('bin.dat')"), std::string("a\0b\xff", 4));
    // An empty file reads as an empty string, which scripts can tell from the nil of a missing
    // one.
    EXPECT_EQ(bytes("return bridge.res.readFileToString('empty.txt')"), "");
    EXPECT_EQ(bytes("return bridge.res.readFileToString('missing')"), std::nullopt);
    EXPECT_TRUE(eval<bool>("return bridge.res.resourceExists('/bin.dat')"));
    EXPECT_FALSE(eval<bool>("return bridge.res.resourceExists('missing')"));
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // Writes the high four bits first, so 0x69 becomes "69". The loop variable is unsigned because
    // a byte above 127 could otherwise be negative and index before the table.
    for (unsigned char c : bytes) text += {digits[c >> 4], digits[c & 15]};
    return text;
}

TEST_F(ResourceBridgeTest, HashesAreRawBlake2sDigests) {
    game.writeFile("empty.txt", "");
    game.writeFile("abc.txt", "abc");
    startBridge();
    // The bridge returns the 32 bytes of the digest themselves, which hex() turns into 64 digits.
    // With value_or() a missing hash shows up as a plain mismatch instead of an exception.
    EXPECT_EQ(hex(bytes("return bridge.res.getHash('empty.txt')").value_or("")),
              "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9");
    EXPECT_EQ(hex(bytes("return bridge.res.getHash('abc.txt')").value_or("")),
              "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982");
    EXPECT_EQ(bytes("return bridge.res.getHash('missing')"), std::nullopt);
}

// A stream that states more bytes than it delivers.
class ShortStream : public sf::InputStream {
public:
    // Reports the end of the data at the first read, although getSize() promises 100 bytes.
    sf::Int64 read(void*, sf::Int64) override { return 0; }
    sf::Int64 seek(sf::Int64 position) override { return position; }
    sf::Int64 tell() override { return 0; }
    sf::Int64 getSize() override { return 100; }
};

class ShortStreamSource : public res::testing::MemorySource {
public:
    // Ignores the name, so every resource asked of this source opens as a short stream. The caller
    // owns the stream it gets.
    std::unique_ptr<sf::InputStream> openStream(const std::string&) override {
        return std::make_unique<ShortStream>();
    }
};

TEST_F(ResourceBridgeTest, HashOfAStreamThatEndsEarlyIsNil) {
    startBridge();
    // Order -1 puts this source before the game's assets, which have order 0.
    loader.addSource(std::make_shared<ShortStreamSource>(), -1, "short");
    // A digest of the part that was read would look like a real one, so the script must get nil.
    EXPECT_EQ(bytes("return bridge.res.getHash('anything')"), std::nullopt);
}

TEST_F(ResourceBridgeTest, ListsAndFlags) {
    game.writeFile("data/b.txt", "");
    game.writeFile("data/a.txt", "");
    game.writeFile("data/sub/c.txt", "");
    startBridge();
    // The five flags are 1, 2, 4, 8 and 16, written one after the other, so they can be added up
    // to combine them.
    EXPECT_EQ(eval("local f = bridge.res.getListFlags() "
                   "return f.FILES .. f.DIRECTORIES .. f.RECURSIVE .. f.SORTED .. f.FULL_PATH"),
              "1248"
              "16");
    // Lua compares tables by identity, so this shows that each call makes a new table and a script
    // that changes its copy doesn't affect others.
    EXPECT_TRUE(eval<bool>("return bridge.res.getListFlags() ~= bridge.res.getListFlags()"));
    // Asks for files, recursively. The folder sub is not listed itself because 2 is not set, and
    // without 16 the names stay relative to 'data'.
    EXPECT_EQ(eval("return table.concat(bridge.res.listResources('data', 1 + 4), ',')"),
              "a.txt,b.txt,sub/c.txt");
    // An unknown folder gives an empty table and not nil, so scripts can loop over the result
    // unchecked.
    EXPECT_EQ(eval<int>("return #bridge.res.listResources('nowhere', 3)"), 0);
}

TEST_F(ResourceBridgeTest, MountsReplaceReorderAndClear) {
    game.writeFile("shared.txt", "base");
    writeFile("one/shared.txt", "one");
    writeFile("two/shared.txt", "two");
    writeFile("two/only.txt", "only");
    startBridge();
    // Sources with a lower order are asked first, so at -1 the mount hides the game's own
    // shared.txt.
    run("bridge.res.addDirectorySource('mod', '', -1, " + quoted("one") + ", false, false)");
    EXPECT_EQ(eval("return bridge.res.readFileToString('shared.txt')"), "one");
    // A label names one source: mounting it again replaces the first folder, and the count stays
    // at two, the game's assets and this mount.
    run("bridge.res.addDirectorySource('mod', '', -1, " + quoted("two") + ", false, false)");
    EXPECT_EQ(eval("return bridge.res.readFileToString('shared.txt')"), "two");
    EXPECT_EQ(game.getResources().getSources().size(), 2u);

    // At order 1 the mount comes behind the assets, and "base" is found first.
    run("bridge.res.setSourceOrder('mod', 1)");
    EXPECT_EQ(eval("return bridge.res.readFileToString('shared.txt')"), "base");
    // Unknown labels are ignored without an error.
    run("bridge.res.setSourceOrder('unknown', -5) bridge.res.removeSource('unknown')");
    EXPECT_EQ(game.getResources().getSources().size(), 2u);

    run("bridge.res.removeSource('mod')");
    EXPECT_FALSE(eval<bool>("return bridge.res.resourceExists('only.txt')"));

    run("bridge.res.addDirectorySource('mod', 'm/', 0, " + quoted("two") + ", false, false)");
    // The package file doesn't exist, yet its source is registered, so clearSources() has to
    // remove it as well.
    run("bridge.res.addPackageSource('pack', 'p/', 0, " + quoted("missing.gmp") + ")");
    EXPECT_TRUE(loader.hasSource("pack"));
    // Removes what scripts have mounted but leaves the game's own assets, which still answer
    // below.
    run("bridge.res.clearSources()");
    EXPECT_FALSE(loader.hasSource("mod"));
    EXPECT_FALSE(loader.hasSource("pack"));
    EXPECT_EQ(eval("return bridge.res.readFileToString('shared.txt')"), "base");
}

TEST_F(ResourceBridgeTest, ExternalPathNeedsOne) {
    writeFile("ext/mods/x.txt", "x");
    startBridge();
    // Without an external asset path the call raises a Lua error, hence pcall, and it must not
    // leave a source behind under the label.
    EXPECT_FALSE(eval<bool>("return pcall(bridge.res.addDirectorySource, 'e', '', 0, 'mods', true, false)"));
    EXPECT_FALSE(loader.hasSource("e"));
    loader.setExternalAssetPath(files / "ext");
    run("bridge.res.addDirectorySource('e', '', 0, 'mods', true, false)");
    EXPECT_EQ(eval("return bridge.res.readFileToString('x.txt')"), "x");
}

TEST_F(ResourceBridgeTest, FunctionSourceAnswersRequests) {
    startBridge();
    // The request's event field says what is wanted, and the function answers by filling in data,
    // exists or resources. A field left unset means that there is no such resource.
    run(R"(bridge.res.addFunctionSource('fn', 'v/', 0, function(request)
        if request.event == 'load' and request.name ~= 'nothing' then request.data = 'got ' .. request.name end
        if request.event == 'check' then request.exists = request.name == 'here' end
        if request.event == 'list' then request.resources = {'here'} end
    end))");
    // The prefix is taken off before the function is asked: 'v/x' arrives as 'x'.
    EXPECT_EQ(eval("return bridge.res.readFileToString('v/x')"), "got x");
    EXPECT_EQ(bytes("return bridge.res.readFileToString('v/nothing')"), std::nullopt);
    EXPECT_TRUE(eval<bool>("return bridge.res.resourceExists('v/here')"));
    EXPECT_FALSE(eval<bool>("return bridge.res.resourceExists('v/there')"));
    EXPECT_EQ(eval("return table.concat(bridge.res.listResources('v', 1), ',')"), "here");
}

TEST_F(ResourceBridgeTest, FunctionSourceReadingItselfEndsWithoutACrash) {
    startBridge();
    // Every load reads the same resource again, so nothing but the nesting limit ends the chain.
    run(R"(bridge.res.addFunctionSource("rec", "rec", 0, function(r)
        if r.event == "load" then r.data = bridge.res.readFileToString("rec/x") or "leaf" end end))");
    // The deepest read hits the nesting limit, and with it the whole outermost read fails.
    EXPECT_EQ(bytes("return bridge.res.readFileToString('rec/x')"), std::nullopt);
    // A second try shows that the Lua state still works after the failure; the read gives nil
    // again, which turns into 'again'.
    EXPECT_EQ(eval("return bridge.res.readFileToString('rec/x') or 'again'"), "again");
}

TEST_F(ResourceBridgeTest, ReadInsideTheFunctionSourceCatchesTheNestingError) {
    startBridge();
    // The limit is not tied to this test's host, so the old value is kept and put back at the end
    // for the tests that follow.
    const int previous = lua::setNestedCallLimit(10);
    run(R"(loads = 0 bridge.res.addFunctionSource("rec", "rec", 0, function(r)
        if r.event == "load" then
            loads = loads + 1
            local ok, text = pcall(bridge.res.readFileToString, "rec/x")
            r.data = ok and (text or "leaf") or text
        end end))");
    // With a limit of 10 exactly ten loads run. Although the function wraps its read in pcall, the
    // outermost read still gives nil.
    EXPECT_EQ(eval("return tostring(bridge.res.readFileToString('rec/x')) .. '|' .. loads"), "nil|10");
    lua::setNestedCallLimit(previous);
}

// A function source that changes the sources while the game walks them: the walk under way
// goes on over the sources as they were, the change counts from the next request on.
TEST_F(ResourceBridgeTest, SourcesChangedWhileARequestRunsDoNotDisturbIt) {
    game.writeFile("config.json", "{}");
    writeFile("images/a.png", "png");
    // The change is run by the source during the request, the answer is what that request must
    // still return, and the two flags say which sources are mounted afterwards.
    struct Case {
        std::string change;
        const char* request;
        const char* answer;
        bool aStays, bMounted;
    };
    // The first two cases remove the source whose function is still running. In the third, no
    // source has 'nope.txt', so the walk isn't cut short by a hit.
    const Case cases[] = {
        {"bridge.res.removeSource('a')", "table.concat(bridge.res.listResources('', 1), ',')", "config.json",
         false, false},
        {"bridge.res.clearSources()", "bridge.res.readFileToString('config.json')", "{}", false, false},
        {"bridge.res.addDirectorySource('b', '', 0, " + quoted("images") + ", false, false)",
         "tostring(bridge.res.resourceExists('nope.txt'))", "false", true, true},
    };
    startBridge();
    for (const Case& c : cases) {
        // At order -5 the function source is asked before the assets. It makes its change and
        // answers nothing, so the walk has to go on to the next source right after the change. The
        // leading clearSources() drops what the previous case left.
        run("bridge.res.clearSources() bridge.res.addFunctionSource('a', '', -5, function() " + c.change +
            " end)");
        EXPECT_EQ(eval("return " + std::string(c.request)), c.answer) << c.change;
        EXPECT_EQ(loader.hasSource("a"), c.aStays) << c.change;
        EXPECT_EQ(loader.hasSource("b"), c.bMounted) << c.change;
        EXPECT_EQ(eval("return bridge.res.readFileToString('config.json')"), "{}") << c.change;
    }
    EXPECT_TRUE(eval<bool>("return bridge.res.resourceExists('a.png')"))
        << "the next request sees the change";
}

// The empty label, and a missing or nil one, names the game's own assets: scripts can neither
// replace, remove nor move them.
TEST_F(ResourceBridgeTest, ScriptsCannotTouchTheGamesOwnSources) {
    testsupport::LogCapture log{{"ResourceBridge"}, testsupport::LogCapture::LoggersLevel};
    game.writeFile("config.json", "{}");
    writeFile("mine/config.json", "mine");
    startBridge();
    // Kept to compare by identity below: the same object must still be mounted, not just one with
    // the same content.
    const std::shared_ptr<res::AbstractSource> assets = game.getResources().lookUpSourceByLabel("");
    ASSERT_NE(assets, nullptr);
    const char* calls[] = {
        "bridge.res.addFunctionSource('', '', -1, function(r) r.data = 'fn' end)",
        "bridge.res.addFunctionSource(nil, '', -1, function(r) r.data = 'fn' end)",
        "bridge.res.addDirectorySource('', '', -1, 'MINE', false, false)",
        "bridge.res.addPackageSource(nil, '', -1, 'missing.gmp')",
        "bridge.res.removeSource()",
        "bridge.res.removeSource('')",
        "bridge.res.removeSource(nil)",
        "bridge.res.setSourceOrder('', 100)",
        "bridge.res.setSourceOrder(nil, 100)",
    };
    // Taken by value, since the placeholder is replaced in it. The folder's path is known only at
    // run time.
    for (std::string call : calls) {
        const std::size_t at = call.find("MINE");
        if (at != std::string::npos) call.replace(at, 4, files / "mine");
        // A refused call logs a message but raises no Lua error, so pcall reports success.
        EXPECT_TRUE(eval<bool>("return pcall(function() " + call + " end)")) << call;
        EXPECT_NE(log.take().find("the empty label belongs to the game's own assets: ignored"),
                  std::string::npos)
            << call;
        // Even clearSources() leaves the same assets object mounted at order 0, and the script
        // reads the game's config.json.
        run("bridge.res.clearSources()");
        EXPECT_EQ(game.getResources().getSources(), std::vector<std::shared_ptr<res::AbstractSource>>{assets})
            << call;
        EXPECT_EQ(game.getResources().getSourceOrder(*assets), 0) << call;
        EXPECT_EQ(eval("return bridge.res.readFileToString('config.json')"), "{}") << call;
    }
}

TEST_F(ResourceBridgeTest, FinalizersCannotMountFunctionSourcesWhileTheStateCloses) {
    testsupport::LogCapture log{{"ResourceLoader"}, testsupport::LogCapture::LoggersLevel};
    startBridge();
    // newproxy(true) makes a userdata whose metatable can hold a finalizer. The global keeps it
    // alive until the state closes, so the finalizer runs only then.
    run("keep = newproxy(true) getmetatable(keep).__gc = function() "
        "bridge.res.addFunctionSource('late', 'v/', 0, function(request) request.data = 'x' end) end");
    // Closes the old state, which runs the finalizer, and opens a new one. A source mounted at
    // that moment would hold a function of a state that is about to end.
    host.init();
    EXPECT_FALSE(loader.hasSource("late"));
    EXPECT_FALSE(eval<bool>("return bridge.res.resourceExists('v/x')"));
    EXPECT_NE(log.take().find("warning|Function source 'late' added while its script state closes: ignored"),
              std::string::npos);
}

TEST_F(ResourceBridgeTest, LoaderOnlyBridgeHasNoCompiler) {
    startBridge(false);
    // The storage functions don't depend on the compiler and stay available without it.
    EXPECT_TRUE(eval<bool>("return bridge.res.compiler == nil and bridge.res.storage.resolve ~= nil"));
}

TEST_F(ResourceBridgeTest, PublishesTwentyThreeFunctions) {
    startBridge();
    // Counts the functions of the three tables and skips other values, such as nested tables. The
    // number has to be adapted when a function is added or removed. ipairs stops at the first nil,
    // so a missing group would lower the count.
    EXPECT_EQ(
        eval("local n = 0 for _, group in ipairs({bridge.res, bridge.res.storage, bridge.res.compiler}) do "
             "for _, v in pairs(group) do if type(v) == 'function' then n = n + 1 end end end return n"),
        "23");
}

}  // namespace
