/*
 * Exact results of the 32-bit and 64-bit data hashes and of the BLAKE2s digest of streams are
 * pinned here. Stream digests are compared with fixed hex text or with the library's one-shot
 * function over the same bytes. A stream that fails must give an empty string, never a digest of
 * the part that was read.
 */
#include <blake2.h>
#include <gtest/gtest.h>

#include <SFML/System/MemoryInputStream.hpp>
#include <cstring>

#include "foundation/Hash.h"

namespace {

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would index before the digit table. 0xE9 gives 'e' and
    // then '9'.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(HashTest, ReferenceValues) {
    const struct {
        std::string bytes;
        uint32_t hash32;
        uint64_t hash64;
    } cases[] = {
        {"", 0x9E3779B9u, 0x79B9128C9E3786B3ull},
        {"abc", 0x5B28E9C9u, 0x3DF219B1117A7B45ull},
        {"\xE9", 0x4887D8ACu, 0xE9E3FA5288A523CCull},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hash::dataHash32(c.bytes.data(), c.bytes.size()), c.hash32) << c.bytes;
        EXPECT_EQ(hash::dataHash64(c.bytes.data(), c.bytes.size()), c.hash64) << c.bytes;
    }
}

TEST(HashTest, HighBytesCountAsNegative) {
    // 0x80 as signed is -128; as unsigned it would be 128 and give another hash.
    const char high[] = {'\x80'};
    const char low[] = {'\x00'};
    EXPECT_NE(hash::dataHash32(high, 1), hash::dataHash32(low, 1));
    // Builds the expected value by hand from the hash of empty input: add the signed byte times
    // 31, here -3968 wrapped to 32 bits, then mix once.
    uint32_t h = 0x9E3779B9u;
    h += static_cast<uint32_t>(-128 * 31);
    h += (h << 6) ^ (h >> 2);
    EXPECT_EQ(hash::dataHash32(high, 1), h);
}

// A stream that claims more bytes than it delivers, or cannot be rewound.
class BrokenStream : public sf::InputStream {
public:
    BrokenStream(sf::Int64 claimed, sf::Int64 delivered, bool seekable = true)
        : claimed(claimed), delivered(delivered), seekable(seekable) {}
    sf::Int64 read(void* data, sf::Int64 size) override {
        // Delivery stops at the delivered count and then returns 0, whatever getSize() claims.
        const sf::Int64 count = std::min(size, delivered - position);
        std::memset(data, 'x', static_cast<std::size_t>(count));
        position += count;
        return count;
    }
    sf::Int64 seek(sf::Int64 target) override {
        if (!seekable) return -1;
        position = target;
        return target;
    }
    sf::Int64 tell() override { return position; }
    sf::Int64 getSize() override { return claimed; }

private:
    sf::Int64 claimed, delivered, position = 0;
    bool seekable;
};

std::string oneShotBlake(const std::string& data) {
    std::string out(32, '\0');
    // A null key of length 0 selects unkeyed hashing.
    blake2s(reinterpret_cast<uint8_t*>(out.data()), data.data(), nullptr, 32, data.size(), 0);
    return out;
}

TEST(HashTest, BlakeOfStreams) {
    sf::MemoryInputStream empty;
    empty.open("", 0);
    EXPECT_EQ(hex(hash::computeBlake256(empty)),
              "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9");

    sf::MemoryInputStream abc;
    abc.open("abc", 3);
    // The digest must still cover all three bytes, so hashing has to rewind the stream first.
    abc.seek(2);
    EXPECT_EQ(hex(hash::computeBlake256(abc)),
              "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982");

    // The result must match the one-shot digest however the stream is cut into reads.
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    sf::MemoryInputStream chunked;
    chunked.open(big.data(), big.size());
    EXPECT_EQ(hash::computeBlake256(chunked), oneShotBlake(big));

    // A negative size is treated as an empty stream, not as a failure.
    BrokenStream unknownSize(-1, 0);
    EXPECT_EQ(hash::computeBlake256(unknownSize), oneShotBlake(""));
}

TEST(HashTest, BlakeOfFailingStreamIsEmpty) {
    BrokenStream endsEarly(200000, 70000);
    EXPECT_EQ(hash::computeBlake256(endsEarly), "");
    // One missing byte out of ten is enough to fail.
    BrokenStream shortTail(10, 9);
    EXPECT_EQ(hash::computeBlake256(shortTail), "");
    BrokenStream unseekable(10, 10, false);
    EXPECT_EQ(hash::computeBlake256(unseekable), "");
    // The same class succeeds once claim and delivery agree, so the failures above come from the
    // mismatch and the refused seek.
    BrokenStream whole(10, 10);
    EXPECT_EQ(hash::computeBlake256(whole), oneShotBlake(std::string(10, 'x')));
}

}  // namespace
