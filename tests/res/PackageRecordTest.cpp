#include <gtest/gtest.h>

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

}  // namespace
}  // namespace res
