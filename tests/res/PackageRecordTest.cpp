#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "res/Package.h"
#include "res/PackageHelpers.h"

namespace res {
namespace {

using testing::PackageBuilder;

// Record headers are read in one piece of a fixed size; names that do not fit it, beside
// short ones, are still found, walked and read whole.
TEST(PackageRecord, NamesLongerThanTheFirstReadAreFoundWalkedAndRead) {
    const std::string longFolder(200, 'f');
    // Headers of 256 bytes (the first read's size), 257 bytes and far more.
    const std::vector<std::string> names = {
        "a.txt", longFolder + "/" + std::string(43, 'n') + ".txt",
        longFolder + "/" + std::string(44, 'o') + ".txt",
        longFolder + "/" + longFolder + "/" + std::string(100, 'm') + ".lua", "b"};
    PackageBuilder builder;
    for (const auto& name : names) builder.files[name] = "content of " + name;
    const std::string path = builder.build();
    ASSERT_FALSE(path.empty());
    Package package;
    ASSERT_TRUE(package.openFile(path));
    for (const auto& name : names) {
        ASSERT_TRUE(package.select(name)) << name.size();
        EXPECT_EQ(package.getContentId(), name);
        const std::vector<char>& data = package.getContentData();
        EXPECT_EQ(std::string(data.begin(), data.end()), "content of " + name) << name.size();
    }
    std::size_t walked = 0;
    for (bool more = package.firstContent(); more; more = package.nextContent()) ++walked;
    EXPECT_EQ(walked, names.size());
}

// Noise stays about as large when compressed, text shrinks: between them records end on both
// sides of a read's end, lie far beyond it, and outgrow what a reader keeps between reads.
std::string makeContent(std::size_t size, bool noise) {
    std::mt19937 random(static_cast<unsigned>(size));
    std::string content(size, '\0');
    for (std::size_t at = 0; at < size; ++at)
        content[at] = noise ? static_cast<char>(random()) : "tile sprite 0123\n"[at % 17];
    return content;
}

// Records around the size of one read, with or without records far larger (a package of
// large records is read one header at a time, one of small records through a read ahead).
PackageBuilder::Files entriesOfManySizes(bool withLargeRecords) {
    PackageBuilder::Files files;
    std::vector<std::size_t> sizes = {0, 99, 100, 4000, 32700, 32768, 32800, 40000};
    if (withLargeRecords) sizes.insert(sizes.end(), {70000, 1500000, 3000000});
    for (std::size_t size : sizes) {
        files["noise" + std::to_string(size) + ".bin"] = makeContent(size, true);
        files["text" + std::to_string(size) + ".txt"] = makeContent(size, false);
    }
    for (int i = 0; i < 30; ++i) files["small" + std::to_string(i) + ".txt"] = makeContent(50, false);
    // A header longer than a read of one header.
    const std::string longFolder(200, 'f');
    files[longFolder + "/" + longFolder + "/" + longFolder + "/n.txt"] = makeContent(5000, true);
    // One stem: one run of records, which lookups of the later ones walk through.
    const std::size_t groupLarge = withLargeRecords ? 2000000 : 30000;
    for (const char* extension : {".a", ".b", ".c", ".d"})
        files[std::string("group") + extension] = makeContent(extension[1] == 'b' ? groupLarge : 30000, true);
    return files;
}

class RecordsOfManySizes : public ::testing::TestWithParam<bool> {};

TEST_P(RecordsOfManySizes, AreReadWholeInAnyOrder) {
    PackageBuilder builder;
    builder.files = entriesOfManySizes(GetParam());
    const std::string path = builder.build();
    ASSERT_FALSE(path.empty());
    Package package;
    ASSERT_TRUE(package.openFile(path));
    std::vector<std::string> names;
    for (const auto& [name, content] : builder.files) names.push_back(name);
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(package.select(names[i])) << names[i];
        // Looking another entry up in between moves what the reader holds of the file.
        EXPECT_TRUE(package.hasContent(names[(i + 1) % names.size()]));
        const std::vector<char>& data = package.getContentData();
        EXPECT_TRUE(std::string(data.begin(), data.end()) == builder.files[names[i]]) << names[i];
    }
    std::size_t walked = 0;
    for (bool more = package.firstContent(); more; more = package.nextContent()) {
        const std::vector<char>& data = package.getContentData();
        EXPECT_TRUE(std::string(data.begin(), data.end()) == builder.files[package.getContentId()])
            << package.getContentId();
        ++walked;
    }
    EXPECT_EQ(walked, names.size());
}

// A package cut short after it was opened fails the reads of what it lost, without reading
// beyond its end.
TEST_P(RecordsOfManySizes, APackageTruncatedWhileOpenFailsTheLostEntries) {
    PackageBuilder builder;
    builder.files = entriesOfManySizes(GetParam());
    const std::string path = builder.build();
    ASSERT_FALSE(path.empty());
    Package package;
    ASSERT_TRUE(package.openFile(path));
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size / 2);
    std::size_t whole = 0, failed = 0;
    for (const auto& [name, content] : builder.files) {
        if (!package.select(name)) {
            ++failed;
            continue;
        }
        if (package.readData() &&
            std::string(package.getContentData().begin(), package.getContentData().end()) == content)
            ++whole;
        else
            ++failed;
    }
    EXPECT_GT(whole, 0u);
    EXPECT_GT(failed, 0u);
    EXPECT_EQ(whole + failed, builder.files.size());
}

INSTANTIATE_TEST_SUITE_P(PackageRecord, RecordsOfManySizes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithLargeRecords" : "SmallRecordsOnly";
                         });

}  // namespace
}  // namespace res
