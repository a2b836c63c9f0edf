#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/Zlib.h"
#include "res/EntryDeflater.h"

namespace res {
namespace {

std::vector<char> textOf(std::size_t size) {
    static const std::string words = "local tile = sprite { name = \"grass\", frames = 4 }\nend\n";
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = words[(i * 7 + i / 13) % words.size()];
    return bytes;
}

std::vector<char> noiseOf(std::size_t size) {
    std::mt19937 random(7);
    std::vector<char> bytes(size);
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// One deflater over entries of every kind and size, large after small and small after large:
// each stored form is byte for byte the general compressor's, and it inflates back.
TEST(EntryDeflater, ReusedStateWritesTheGeneralCompressorsBytes) {
    const std::vector<std::vector<char>> entries = {
        textOf(100), textOf(20000), noiseOf(70000), textOf(300000), {}, textOf(1), noiseOf(150), textOf(5000),
    };
    EntryDeflater deflater(8);
    for (const auto& entry : entries) {
        std::vector<char> reused = entry;
        std::vector<char> general = entry;
        ASSERT_TRUE(deflater.deflate(reused)) << entry.size();
        ASSERT_TRUE(zu::compress(general, 8)) << entry.size();
        EXPECT_EQ(reused, general) << entry.size();
        ASSERT_TRUE(zu::decompress(reused)) << entry.size();
        EXPECT_EQ(reused, entry) << entry.size();
    }
}

}  // namespace
}  // namespace res
