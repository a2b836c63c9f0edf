/*
 * Compiles small sets of files with PackageCompiler in temporary folders and checks the package,
 * the messages, the progress reports and the files left behind. Most tests go through
 * PackageBuilder, which writes its files below src, builds next to that folder and returns an
 * empty path when the build fails. Its messages are kept as pairs of level number and text, and
 * they add up over repeated builds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "res/Package.h"
#include "res/PackageCompiler.h"
#include "res/PackageHelpers.h"

namespace res {
namespace {

using testing::PackageBuilder;
using testing::parseRecords;
using testing::readU32;

TEST(PackageCompiler, Defaults) {
    PackageCompiler compiler;
    EXPECT_TRUE(compiler.getSourceFiles().empty());
    EXPECT_EQ(compiler.getSourcePath(), "");
    EXPECT_EQ(compiler.getPackageFile(), "");
    EXPECT_FALSE(compiler.isPermissive());
    EXPECT_EQ(compiler.getThreadCount(), 0u) << "one thread per processor";
    EXPECT_TRUE(static_cast<bool>(compiler.getLogCallback()));
    EXPECT_TRUE(static_cast<bool>(compiler.getProgressCallback()));
    // Nothing is checked after these two calls: they only have to get through the default callback
    // without one having been set.
    compiler.log(Logger::Level::trace, "default log callback");
    compiler.log(Logger::Level::off, "dropped");
}

TEST(PackageCompiler, ProgressLogAndFinalOrder) {
    testsupport::TempFolder folder;
    ASSERT_TRUE(createDirectory(folder / "src"));
    const std::vector<std::string> names{"one.txt", "two.txt", "three.txt"};
    // Each file holds its own name, so its size follows from the name: "one.txt" must be reported
    // as 7 B. All are too short to be compressed, which is why both sizes in the message are the
    // same.
    for (const auto& name : names) ASSERT_TRUE(writeStringToFile(folder / ("src/" + name), name));
    PackageCompiler compiler;
    std::vector<std::pair<int, int>> progress;
    std::vector<std::string> messages;
    compiler.setSourcePath(folder / "src");
    compiler.setSourceFiles(names);
    compiler.setPackageFile(folder / "out.gmp");
    // With one thread the order of progress reports and messages is fixed and can be compared
    // exactly.
    compiler.setThreadCount(1);
    compiler.setProgressCallback([&](int done, int total) { progress.emplace_back(done, total); });
    compiler.setLogCallback([&](Logger::Level, const std::string& message) { messages.push_back(message); });
    ASSERT_TRUE(compiler.compile());
    // The first number counts the files finished before the report, so it runs from 0 to 2 and 3
    // of 3 is never reported.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));
    // One message at the start, one for each of the three files and one at the end.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages.front(), "Compiling package from source path '" + folder / "src" + "'");
    EXPECT_EQ(messages.back(), "Done! Wrote package file to '" + folder / "out.gmp" + "'.");
    const auto records = parseRecords(readFileToString(folder / "out.gmp"));
    ASSERT_EQ(records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(compiler.getSourceFiles()[i], records[i].name) << "the list keeps the package order";
        const std::string size = std::to_string(records[i].name.size()) + " B";
        EXPECT_EQ(messages[i + 1], "Added file '" + records[i].name + "' (" + size + " to " + size + ")");
    }
}

TEST(PackageCompiler, StrictAndPermissiveWithAnUnreadableEntry) {
    struct Mode {
        bool permissive;
        bool succeeds;
        // The missing entry is reported at level 4 when it stops the build and at level 3 when it
        // is only skipped.
        int failureLevel;
    };
    // Names that are no readable file: a missing one, a folder and a named pipe (which
    // would block a reader until a writer appeared).
    struct Entry {
        std::string name;
        // A plain function pointer is enough because the lambdas capture nothing. An ASSERT inside
        // them leaves only the lambda, not the test.
        void (*make)(const std::string& path);
    };
    const Entry entries[] = {
        {"missing.txt", [](const std::string&) {}},
        {"folder", [](const std::string& path) { ASSERT_TRUE(createDirectory(path)); }},
        {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const Mode c : {Mode{false, false, 4}, Mode{true, true, 3}}) {
        for (const Entry& entry : entries) {
            SCOPED_TRACE(entry.name + (c.permissive ? " permissive" : " strict"));
            PackageBuilder builder({{"a.txt", "a"}, {"b.txt", "b"}});
            // The builder creates src only inside build(), but the folder and the pipe have to be
            // there before that.
            ASSERT_TRUE(createDirectory(builder.folder / "src"));
            entry.make(builder.folder / ("src/" + entry.name));
            // The extra name goes in front of the builder's own files, so a permissive build has
            // to carry on after the failure to add a.txt and b.txt.
            const std::string path = builder.build("out.gmp", c.permissive, {entry.name});
            EXPECT_EQ(!path.empty(), c.succeeds);
            const auto failure =
                std::make_pair(c.failureLevel, "Failed to open file '" + entry.name + "' for reading");
            EXPECT_NE(std::find(builder.messages.begin(), builder.messages.end(), failure),
                      builder.messages.end());
            std::vector<std::string> left;
            // Lists only files directly in the folder, so src and its content do not show up.
            listFiles(builder.folder.path, left);
            if (c.succeeds) {
                EXPECT_EQ(readU32(readFileToString(path), 4), 2u) << "count covers the added files only";
                EXPECT_EQ(left, std::vector<std::string>{"out.gmp"}) << "no temporary file stays behind";
            } else {
                EXPECT_TRUE(left.empty()) << "no package and no temporary file";
            }
        }
    }
}

TEST(PackageCompiler, FailedRebuildKeepsTheExistingPackage) {
    PackageBuilder builder({{"a.txt", "old"}});
    const std::string path = builder.build("out.gmp");
    ASSERT_FALSE(path.empty());
    const std::string before = readFileToString(path);

    Package mounted;
    // Opened before the rebuilds and kept open, so the checks below can tell replacing the file
    // from overwriting it in place.
    ASSERT_TRUE(mounted.openFile(path));
    EXPECT_EQ(builder.build("out.gmp", false, {"missing.txt"}), "");
    EXPECT_EQ(readFileToString(path), before);

    builder.files = {{"a.txt", "new content"}};
    EXPECT_EQ(builder.build("out.gmp"), path);
    // If the build wrote into the existing file, the open package would find its offsets pointing
    // into new content.
    ASSERT_TRUE(mounted.select("a.txt"));
    EXPECT_EQ(std::string(mounted.getContentData().begin(), mounted.getContentData().end()), "old")
        << "a mounted package keeps reading its own file";
    Package fresh;
    ASSERT_TRUE(fresh.openFile(path));
    ASSERT_TRUE(fresh.select("a.txt"));
    // "new content" is 11 bytes long, so this package was read from the new file.
    EXPECT_EQ(fresh.getContentSize(), 11u);
}

TEST(PackageCompiler, ABuildRemovesTheTemporariesOfEndedBuilds) {
    PackageBuilder builder({{"a.txt", "a"}});
    // Gets the ID of a process that has really ended: the child leaves at once and waitpid
    // collects it. _exit is used so that the child does not run the exit handlers or flush the
    // output buffers it shares with the test.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string dead = "out.gmp.tmp-" + std::to_string(ended) + "-0";
    // The parent of the test process is still running, so this file looks like the work of a build
    // in progress and must stay.
    const std::string live = "out.gmp.tmp-" + std::to_string(::getppid()) + "-0";
    // Comes from an ended process too, but belongs to another package, and a build clears up only
    // after its own target.
    const std::string otherTarget = "other.gmp.tmp-" + std::to_string(ended) + "-0";
    for (const auto& name : {dead, live, otherTarget})
        ASSERT_TRUE(writeStringToFile(builder.folder / name, std::string(1000, 'p')));
    ASSERT_FALSE(builder.build("out.gmp").empty());
    std::vector<std::string> left;
    listFiles(builder.folder.path, left, false, true);
    // Only the dead file is gone. The names are in byte order: "ot" comes before "ou", and
    // "out.gmp" before the longer name that starts with it.
    EXPECT_EQ(left, (std::vector<std::string>{otherTarget, "out.gmp", live}));
}

TEST(PackageCompiler, UnwritableTargetAndOverlongName) {
    PackageBuilder builder({{"a.txt", "a"}});
    EXPECT_EQ(builder.build("no/such/folder/out.gmp"), "");
    // The failure to write the target is the last thing reported, at the same level 4 as an
    // unreadable file in a strict build.
    EXPECT_EQ(builder.messages.back().first, 4);

    // Names the format cannot hold never reach the package: no file has such a path.
    EXPECT_EQ(builder.build("long.gmp", false, {std::string(65536, 'n')}), "");
    // A record stores the name length in two bytes, at most 65535, so 65536 is the first length
    // that does not fit.
    EXPECT_FALSE(fileExists(builder.folder / "long.gmp"));
}

}  // namespace
}  // namespace res
