/*
 * Checks that the thread count of a package build has no visible effect. The fixture writes a
 * repeatable set of source files, and its build helper captures what one compiler run reported and
 * left behind in a single comparable value. The run with one thread serves as the reference, and
 * runs with other counts must equal it in success, in failure and in permissive mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "foundation/Utilities.h"
#include "res/PackageCompiler.h"
#include "support/TempFolder.h"

namespace res {
namespace {

using Strings = std::vector<std::string>;

// What a build leaves: its result, its messages, its progress calls and the package bytes.
struct Build {
    bool succeeded = false;
    std::vector<std::pair<int, std::string>> messages;
    std::vector<std::pair<int, int>> progress;
    std::string package;
    Strings folderAfter;

    bool operator==(const Build&) const = default;
};

// About 150 files from empty to 600 KB, of text, noise and runs, written once.
class ParallelBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed gives the same noise in each run, so a mismatch can be reproduced.
        std::mt19937 random(18);
        // Size and kind of content go together, since nine sizes and three kinds both cycle with
        // i. Files 4 and 13, for example, both get 101 bytes of noise.
        const std::size_t sizes[] = {0, 1, 99, 100, 101, 4096, 65536, 300000, 600000};
        for (int i = 0; i < 150; ++i) {
            const std::size_t size = sizes[static_cast<std::size_t>(i) % std::size(sizes)];
            std::string content(size, '\0');
            for (std::size_t at = 0; at < size; ++at) {
                switch (i % 3) {
                    case 0:
                        content[at] = "tile sprite 0123\n"[at % 17];
                        break;
                    case 1:
                        content[at] = static_cast<char>(random());
                        break;
                    default:
                        // Makes runs of 5000 equal letters; 600000 bytes give 120 runs, so the
                        // alphabet starts over after 26 of them.
                        content[at] = static_cast<char>('a' + at / 5000 % 26);
                }
            }
            const std::string name = "dir" + std::to_string(i % 7) + "/file" + std::to_string(i) + ".dat";
            ASSERT_TRUE(createDirectory(removeFileName(folder / ("src/" + name)), true));
            ASSERT_TRUE(writeStringToFile(folder / ("src/" + name), content));
            names.push_back(name);
        }
    }

    Build build(unsigned threads, Strings list, bool permissive = false) {
        Build result;
        PackageCompiler compiler;
        compiler.setSourcePath(folder / "src");
        compiler.setSourceFiles(std::move(list));
        compiler.setPackageFile(folder / "out/pack.gmp");
        compiler.setPermissive(permissive);
        compiler.setThreadCount(threads);
        compiler.setLogCallback([&](Logger::Level level, const std::string& message) {
            result.messages.emplace_back(static_cast<int>(level), message);
        });
        compiler.setProgressCallback([&](int done, int total) { result.progress.emplace_back(done, total); });
        result.succeeded = compiler.compile();
        result.package = readFileToString(folder / "out/pack.gmp");
        listFiles(folder / "out", result.folderAfter, false, true);
        // Deleted after it is read and listed, so the next build does not find an older package,
        // and a failing one cannot pass that off as its own.
        deleteFile(folder / "out/pack.gmp");
        return result;
    }

    testsupport::TempFolder folder;
    Strings names;
};

TEST_F(ParallelBuild, BytesMessagesAndProgressMatchASerialBuild) {
    ASSERT_TRUE(createDirectory(folder / "out"));
    const Build serial = build(1, names);
    ASSERT_TRUE(serial.succeeded);
    EXPECT_EQ(serial.progress.size(), names.size());
    for (const unsigned threads : {2u, 3u, 8u, 0u}) {
        SCOPED_TRACE(threads);
        EXPECT_TRUE(build(threads, names) == serial);
    }
}

TEST_F(ParallelBuild, AFailingFileInTheMiddleFailsAlike) {
    ASSERT_TRUE(createDirectory(folder / "out"));
    // A missing name that the package order puts between the 60th and the 90th file.
    std::string missing;
    // The missing name is appended at the end of the list, yet hashCompare decides where the build
    // reaches it. Counting the names that sort before a candidate finds one with 60 to 90 of the
    // 150 ahead, so there is work on both sides of the failure.
    for (int n = 0; missing.empty(); ++n) {
        const std::string candidate = "dir3/missing" + std::to_string(n) + ".dat";
        const auto before = std::count_if(names.begin(), names.end(), [&](const std::string& name) {
            return hashCompare(name, candidate);
        });
        if (before >= 60 && before <= 90) missing = candidate;
    }
    Strings list = names;
    list.push_back(missing);
    const Build serial = build(1, list);
    ASSERT_FALSE(serial.succeeded);
    ASSERT_EQ(serial.messages.back(), std::make_pair(4, "Failed to open file '" + missing + "' for reading"));
    EXPECT_TRUE(serial.folderAfter.empty()) << "no package and no temporary";
    for (const unsigned threads : {2u, 8u}) {
        SCOPED_TRACE(threads);
        EXPECT_TRUE(build(threads, list) == serial);
    }
    // Permissive mode lets the same list succeed in spite of the missing file, and the parallel
    // build must treat the gap alike.
    const Build permissive = build(1, list, true);
    ASSERT_TRUE(permissive.succeeded);
    EXPECT_TRUE(build(8, list, true) == permissive);
}

}  // namespace
}  // namespace res
