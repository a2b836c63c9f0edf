// The headers the examples ship (api/ for bridge.script.getFFIHeader, levellib/ for the level
// library) are copies of the sources' own headers, found by name wherever they lie in src/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docs/SourceTree.h"

namespace {

using reftest::fsys::path;

TEST(ExampleHeaders, EachShippedHeaderIsTheSourcesOwn) {
    const std::vector<path> sources = reftest::filesBelow(reftest::sourceRoot / "src", {".h"});
    const std::vector<path> shipped = reftest::filesBelow(reftest::sourceRoot / "examples", {".h"});
    // The echo example's graphics, the dungeon's graphics and its level library header at least.
    ASSERT_GE(shipped.size(), 3u);
    for (const path& copy : shipped) {
        std::vector<path> originals;
        for (const path& source : sources)
            if (source.filename() == copy.filename()) originals.push_back(source);
        const std::string name = copy.lexically_relative(reftest::sourceRoot).string();
        ASSERT_EQ(originals.size(), 1u) << name << ": no single header of that name in src/";
        EXPECT_EQ(reftest::readFile(copy), reftest::readFile(originals.front()))
            << name << " differs from " << originals.front().lexically_relative(reftest::sourceRoot).string()
            << "; copy it again";
    }
}

}  // namespace
