/*
 * Tests in-place compression of strings and byte vectors. A packed block is a four-byte length of
 * the original content followed by a zlib stream, and decompress accepts it when the stream is
 * sound and yields exactly that length. The two helpers build such blocks directly with zlib, so
 * wrong lengths and damaged streams can be tried without going through zu::compress.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "foundation/Zlib.h"

namespace {

// Copies the length in the machine's own byte order, the same way the round-trip test reads it
// back.
std::string withStatedLength(uint32_t length, const std::string& stream) {
    std::string block(4, '\0');
    std::memcpy(block.data(), &length, 4);
    return block + stream;
}

// compressBound gives the worst-case size. compress2 then sets size to the bytes really written,
// and the rest is cut off.
std::string rawZlib(const std::string& text, int level = 6) {
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              text.size(), level);
    out.resize(size);
    return out;
}

TEST(ZlibTest, RoundTripsStringsAndVectorsAtEveryLevel) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i % 97) + "\n";
    // Level -1 is zlib's default, 0 stores without compressing and 9 compresses hardest.
    for (int level = -1; level <= 9; ++level) {
        std::string packed = text;
        ASSERT_TRUE(zu::compress(packed, level)) << level;
        uint32_t stated = 0;
        std::memcpy(&stated, packed.data(), 4);
        EXPECT_EQ(stated, text.size());
        ASSERT_TRUE(zu::decompress(packed));
        EXPECT_EQ(packed, text);

        std::vector<char> bytes(text.begin(), text.end());
        ASSERT_TRUE(zu::compress(bytes, level));
        ASSERT_TRUE(zu::decompress(bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    }
}

TEST(ZlibTest, IncompressibleDataFitsTheOutputBuffer) {
    std::string noise(100000, '\0');
    uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // cycles. Noise doesn't shrink, so the packed form is longer than the input and a buffer
        // of the input's size would be too small.
        c = static_cast<char>(state >> 24);
    }
    std::string packed = noise;
    ASSERT_TRUE(zu::compress(packed, 9));
    ASSERT_TRUE(zu::decompress(packed));
    EXPECT_EQ(packed, noise);
}

TEST(ZlibTest, EmptyContent) {
    std::string text;
    ASSERT_TRUE(zu::compress(text, 8));
    EXPECT_EQ(text.substr(0, 4), std::string(4, '\0'));
    // Empty content still gets a stream. The level must match, since the zlib header reflects it.
    EXPECT_EQ(text.substr(4), rawZlib("", 8));
    ASSERT_TRUE(zu::decompress(text));
    EXPECT_EQ(text, "");

    std::vector<char> bytes;
    ASSERT_TRUE(zu::compress(bytes, 8));
    ASSERT_TRUE(zu::decompress(bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(ZlibTest, BadBlocksFailAndStayUnchanged) {
    const std::string good = rawZlib("hello hello hello");
    std::string damaged = good;
    damaged[damaged.size() / 2] ^= 0x55;
    // The text has 17 characters, and "abc" is too short even for the length field.
    const std::string cases[] = {
        "abc",
        withStatedLength(18, good),               // one more than the real length
        withStatedLength(16, good),               // one less
        withStatedLength(17, damaged),            // corrupt stream
        withStatedLength(17, good.substr(0, 8)),  // cut off
        withStatedLength(0xFFFFFFFFu, good),      // absurd length: refused before allocating
        withStatedLength(0, good),
    };
    ASSERT_EQ(withStatedLength(17, good).size(), good.size() + 4);
    for (const std::string& block : cases) {
        std::string copy = block;
        EXPECT_FALSE(zu::decompress(copy)) << block.size();
        EXPECT_EQ(copy, block);
        std::vector<char> bytes(block.begin(), block.end());
        EXPECT_FALSE(zu::decompress(bytes));
        EXPECT_EQ(bytes.size(), block.size());
    }
    // The same helper with the right length works, so the refusals above come from the altered
    // length or stream.
    std::string ok = withStatedLength(17, good);
    EXPECT_TRUE(zu::decompress(ok));
    EXPECT_EQ(ok, "hello hello hello");
}

TEST(ZlibTest, InvalidLevelFails) {
    std::string text = "data";
    EXPECT_FALSE(zu::compress(text, 10));
    EXPECT_EQ(text, "data");
}

}  // namespace
