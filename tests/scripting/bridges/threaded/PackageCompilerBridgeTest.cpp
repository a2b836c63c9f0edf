/*
 * Drives the Lua package compiler through a full build: start, poll, read the log, read the
 * package back and release. The fixture writes two source files and starts the bridge, then each
 * test runs Lua snippets against it. A build is started by createPackage and reported through a
 * status, where 1 means still building, so a test must wait for it before checking the outcome.
 * The compiler keeps a record per package name until release, and the later checks depend on that
 * record.
 */
#include <chrono>
#include <thread>

#include "scripting/bridges/ResourceBridgeFixture.h"

namespace {

// One object at namespace scope serves all tests here, and it exists before a fixture is
// constructed.
const bridgetest::TemporaryDataHome dataHome;

class PackageCompilerBridgeTest : public bridgetest::ResourceBridgeTest {
protected:
    PackageCompilerBridgeTest() {
        writeFile("src/a.txt", "alpha");
        // The explicit length keeps the leading zero byte; built from the pointer alone, the
        // string would be empty.
        writeFile("src/sub/b.bin", std::string("\0\1\2", 3));
        startBridge();
    }
    // Waits, bounded, until the build leaves status 1; returns its status.
    int waitForBuild(const std::string& packageExpression) const {
        // The argument is Lua source, not a name: "package" reads the global variable, while a
        // quoted name is a literal.
        const std::string code = "return bridge.res.compiler.getStatus(" + packageExpression + ")";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = eval<int>(code);
        // On timeout the loop ends with status 1, so the caller's comparison fails instead of the
        // test hanging.
        while (status == 1 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            status = eval<int>(code);
        }
        return status;
    }
    // Takes one line per call until Lua returns nothing or nil. Reading consumes the lines, so a
    // second call after a finished build gives an empty list. The cap of 1000 bounds the loop.
    std::vector<std::pair<std::string, std::string>> pollLog(const std::string& packageExpression) const {
        std::vector<std::pair<std::string, std::string>> lines;
        for (int i = 0; i < 1000; ++i) {
            std::vector<lua::Ref> results =
                luatest::run(L(), "return bridge.res.compiler.pollLogOutput(" + packageExpression + ")");
            // The emptiness test must come first, because front() on an empty vector is undefined.
            if (results.empty() || results.front().type() == LUA_TNIL) break;
            lines.emplace_back(results.at(0).as<std::string>(), results.at(1).as<std::string>());
        }
        return lines;
    }
};

TEST_F(PackageCompilerBridgeTest, BuildIntoStorageAndReadBack) {
    run("package = bridge.res.storage.resolve('packs/out.gmp') bridge.res.storage.createDirectory('packs', "
        "true)");
    const std::string create =
        "return bridge.res.compiler.createPackage(" + quoted("src") + ", package, {'a.txt', 'sub/b.bin'})";
    EXPECT_TRUE(eval<bool>(create));
    // The same request is refused while the first build has its record, whether that build is
    // running or finished.
    EXPECT_FALSE(eval<bool>(create));
    EXPECT_EQ(waitForBuild("package"), 2);
    // Progress stays below 1.0 even after success, so status 2 is the sign of completion.
    EXPECT_LT(eval<double>("return bridge.res.compiler.getProgress(package)"), 1.0);

    auto lines = pollLog("package");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), std::make_pair(std::string("info"),
                                            "Compiling package from source path '" + (files / "src") + "'"));
    EXPECT_EQ(lines.back().first, "info");
    EXPECT_EQ(lines.back().second.rfind("Done! Wrote package file to '", 0), 0u) << lines.back().second;
    for (const auto& [level, text] : lines) {
        EXPECT_TRUE(level == "trace" || level == "debug" || level == "info" || level == "warning") << level;
        EXPECT_FALSE(text.empty());
    }
    EXPECT_TRUE(pollLog("package").empty());

    EXPECT_EQ(bytes("return bridge.res.storage.peekPackageFile('packs/out.gmp', 'sub/b.bin')"),
              std::string("\0\1\2", 3));
    // Entry names may omit their extension, so 'a' finds a.txt, but 'packs/out' is not completed
    // to 'packs/out.gmp'.
    EXPECT_EQ(bytes("return bridge.res.storage.peekPackageFile('packs/out', 'a')"), std::nullopt);
    EXPECT_EQ(bytes("return bridge.res.storage.peekPackageFile('packs/out.gmp', 'a')"), "alpha");

    run("bridge.res.compiler.release(package)");
    EXPECT_EQ(eval<int>("return bridge.res.compiler.getStatus(package)"), 0);
    // Release has freed the name, so the request refused above is accepted again.
    EXPECT_TRUE(eval<bool>(create));
    // Released without waiting for the build, and the status must read 0 straight away.
    run("bridge.res.compiler.release(package)");
    EXPECT_EQ(eval<int>("return bridge.res.compiler.getStatus(package)"), 0);
}

TEST_F(PackageCompilerBridgeTest, FailedBuildReportsErrors) {
    run("package = " + quoted("failed.gmp"));
    // The missing file and the number 7 do not stop the start; they surface later as status 3 and
    // an error in the log.
    EXPECT_TRUE(eval<bool>("return bridge.res.compiler.createPackage(" + quoted("src") +
                           ", package, {'a.txt', 'missing.txt', 7})"));
    EXPECT_EQ(waitForBuild("package"), 3);
    bool sawError = false;
    for (const auto& [level, text] : pollLog("package")) sawError = sawError || level == "error";
    EXPECT_TRUE(sawError);
}

TEST_F(PackageCompilerBridgeTest, MissesAndRefusals) {
    // A source folder that does not exist is refused at the start and leaves no record, hence
    // status 0.
    EXPECT_FALSE(eval<bool>("return bridge.res.compiler.createPackage(" + quoted("nowhere") + ", " +
                            quoted("x.gmp") + ", {'a.txt'})"));
    EXPECT_EQ(eval<int>("return bridge.res.compiler.getStatus(" + quoted("x.gmp") + ")"), 0);
    EXPECT_EQ(eval("local s, p, l = bridge.res.compiler.getStatus('never'), "
                   "bridge.res.compiler.getProgress('never'), bridge.res.compiler.pollLogOutput('never') "
                   "bridge.res.compiler.release('never') return s .. ',' .. p .. ',' .. tostring(l)"),
              "0,0,nil");
    // pcall returns true for a call that merely returns false, so this passes only if the nil list
    // raises a Lua error.
    EXPECT_FALSE(eval<bool>("return pcall(bridge.res.compiler.createPackage, " + quoted("src") + ", " +
                            quoted("y.gmp") + ", nil)"));
    EXPECT_EQ(eval<int>("return bridge.res.compiler.getStatus(" + quoted("y.gmp") + ")"), 0);
}

}  // namespace
