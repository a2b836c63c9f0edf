/*
 * Checks package builds that run in the background and are tracked by their target path. compile
 * starts a build and returns whether it was accepted; most tests then join the build's record
 * before they read status, progress or log. A finished build keeps its record until it is
 * released, and until then the same target is refused. Further tests cover failures, which must
 * leave an earlier package as it was, and tearing down a compiler while builds may still be
 * running.
 */
#include <gtest/gtest.h>

#include "foundation/Utilities.h"
#include "res/AsyncPackageCompiler.h"
#include "support/TempFolder.h"

namespace qor {
namespace {

using Messages = std::vector<std::pair<int, std::string>>;

class AsyncCompile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(createDirectory(folder / "src"));
        for (const auto& name : names)
            ASSERT_TRUE(writeStringToFile(folder / ("src/" + name), "content of " + name));
    }

    // Blocks until the build is done, so status and log are final afterwards. The null check comes
    // first because the record is dereferenced for join.
    void wait(const std::string& package) {
        auto* record = compiler.lookUpPackage(package);
        ASSERT_NE(record, nullptr);
        compiler.join(*record);
    }

    // Each successful poll hands out one message and removes it, so a second drain of a finished
    // build would come back empty.
    Messages drain(const std::string& package) {
        Messages messages;
        Logger::Level level;
        std::string message;
        while (compiler.pollLogOutput(package, level, message))
            messages.emplace_back(static_cast<int>(level), message);
        return messages;
    }

    // Members are destroyed in reverse order, so the compiler goes away before the folder its
    // builds read from and write to.
    testsupport::TempFolder folder;
    std::vector<std::string> names{"a.txt", "b.txt", "c.txt", "d.txt"};
    AsyncPackageCompiler compiler;
};

TEST_F(AsyncCompile, SuccessfulBuildReportsProgressAndLogInOrder) {
    const std::string target = folder / "out.gmp";
    ASSERT_TRUE(compiler.compile(folder / "src", names, target));
    wait(target);
    EXPECT_EQ(compiler.getStatus(target), AsyncPackageCompiler::Succeeded);
    EXPECT_FLOAT_EQ(compiler.getProgress(target), 0.75f) << "last progress call is (3, 4)";

    const Messages messages = drain(target);
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages.front(), (std::pair<int, std::string>{
                                    2, "Compiling package from source path '" + folder / "src" + "'"}));
    for (std::size_t i = 1; i <= 4; ++i)
        EXPECT_TRUE(messages[i].second.starts_with("Added file '")) << messages[i].second;
    EXPECT_EQ(messages.back(),
              (std::pair<int, std::string>{2, "Done! Wrote package file to '" + target + "'."}));
    Logger::Level level = Logger::Level::off;
    std::string message = "untouched";
    EXPECT_FALSE(compiler.pollLogOutput(target, level, message));
    EXPECT_EQ(message, "untouched");
    EXPECT_TRUE(isRegularFile(target));
}

TEST_F(AsyncCompile, DuplicateRefusedUntilReleased) {
    const std::string target = folder / "out.gmp";
    ASSERT_TRUE(compiler.compile(folder / "src", names, target));
    // Refused whether the first build is still running or already done, so this check does not
    // depend on timing.
    EXPECT_FALSE(compiler.compile(folder / "src", names, target)) << "while it may still run";
    wait(target);
    EXPECT_FALSE(compiler.compile(folder / "src", names, target)) << "finished but not released";
    EXPECT_FALSE(compiler.compile(folder / "src", names, folder / "./out.gmp"))
        << "another spelling of the target";
    EXPECT_EQ(compiler.getStatus(folder / "./out.gmp"), AsyncPackageCompiler::Succeeded);

    compiler.release(target);
    EXPECT_EQ(compiler.getStatus(target), AsyncPackageCompiler::Unknown);
    EXPECT_EQ(compiler.getProgress(target), 0.0f);
    // Releasing a target that has no record any more must do nothing.
    compiler.release(target);
    ASSERT_TRUE(compiler.compile(folder / "src", names, folder / "./out.gmp"));
    wait(target);
    EXPECT_EQ(compiler.getStatus(target), AsyncPackageCompiler::Succeeded);
}

TEST_F(AsyncCompile, MissingSourceFolderIsRefused) {
    EXPECT_FALSE(compiler.compile(folder / "nowhere", names, folder / "out.gmp"));
    EXPECT_EQ(compiler.getStatus(folder / "out.gmp"), AsyncPackageCompiler::Unknown);
    EXPECT_EQ(compiler.lookUpPackage(folder / "out.gmp"), nullptr);
}

TEST_F(AsyncCompile, FailedBuildLeavesTheOldPackageUntouched) {
    const std::string target = folder / "out.gmp";
    ASSERT_TRUE(compiler.compile(folder / "src", names, target));
    wait(target);
    // Without the release the next compile to this target would be refused, and the failure below
    // would not be reached.
    compiler.release(target);
    const std::string before = readFileToString(target);
    ASSERT_FALSE(before.empty());

    auto withMissing = names;
    withMissing.push_back("missing.txt");
    ASSERT_TRUE(compiler.compile(folder / "src", withMissing, target));
    wait(target);
    EXPECT_EQ(compiler.getStatus(target), AsyncPackageCompiler::Failed);
    const Messages messages = drain(target);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(),
              (std::pair<int, std::string>{4, "Failed to open file 'missing.txt' for reading"}));
    EXPECT_EQ(readFileToString(target), before);
    std::vector<std::string> files;
    listFiles(folder.path, files);
    EXPECT_EQ(files, std::vector<std::string>{"out.gmp"}) << "no temporary file stays behind";
}

TEST_F(AsyncCompile, EmptyListWritesTheHeaderAlone) {
    const std::string target = folder / "empty.gmp";
    ASSERT_TRUE(compiler.compile(folder / "src", {}, target));
    wait(target);
    EXPECT_EQ(compiler.getStatus(target), AsyncPackageCompiler::Succeeded);
    // Progress stays at 0 although the build has succeeded, so progress alone does not tell
    // whether a build is done.
    EXPECT_EQ(compiler.getProgress(target), 0.0f);
    EXPECT_EQ(readFileToString(target).size(), 1032u);
}

TEST_F(AsyncCompile, ParallelBuildsAndClear) {
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(compiler.compile(folder / "src", names, folder / ("p" + std::to_string(i) + ".gmp")));
    }
    // clear has to wait for running builds before it forgets them: right after it the four
    // packages exist while their status is Unknown.
    compiler.clear();
    for (int i = 0; i < 4; ++i) {
        const std::string target = folder / ("p" + std::to_string(i) + ".gmp");
        EXPECT_EQ(compiler.getStatus(target), AsyncPackageCompiler::Unknown);
        EXPECT_TRUE(isRegularFile(target)) << target;
    }
    // This compiler is destroyed at the end of the test, perhaps with its build still running; the
    // folder is a fixture member and outlives it.
    AsyncPackageCompiler destroyedWhileRunning;
    ASSERT_TRUE(destroyedWhileRunning.compile(folder / "src", names, folder / "late.gmp"));
}

}  // namespace
}  // namespace qor
