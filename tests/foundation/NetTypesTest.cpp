/*
 * Checks the variable-length integer format in both directions, byte for byte. Each byte carries
 * seven bits, lowest group first, and its high bit says that another byte follows; signed values
 * are zigzag-mapped first so that small negatives stay short. The encode and decode helpers push a
 * value through a DataStream, and the tests compare the result with fixed byte lists.
 */
#include <gtest/gtest.h>

#include <limits>

#include "foundation/NetTypes.h"

namespace {

using Bytes = std::vector<uint8_t>;

template <typename T>
Bytes encode(T value) {
    DataStream stream;
    stream << nt::CVIntWrapper<T>(value);
    std::vector<char> content;
    stream.exportToVector(content);
    return Bytes(content.begin(), content.end());
}

// Pass keep to inspect the stream's position or validity after the read; otherwise a local stream
// is used and dropped.
template <typename T>
T decode(const Bytes& bytes, DataStream* keep = nullptr) {
    DataStream local;
    DataStream& stream = keep ? *keep : local;
    stream.openMemory(bytes.data(), bytes.size());
    T value{};
    stream >> nt::VIntWrapper<T>(value);
    return value;
}

TEST(NetTypesTest, UnsignedEncodings) {
    // For example 300 is 2 * 128 + 44: the low group 44 (0x2C) gets the high bit and becomes 0xAC,
    // then 0x02 follows.
    const std::pair<unsigned long long, Bytes> cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {std::numeric_limits<unsigned long long>::max(),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(encode(value), bytes) << value;
        EXPECT_EQ(decode<unsigned long long>(bytes), value);
        EXPECT_EQ(nt::priv::getVLength(value), bytes.size());
    }
}

TEST(NetTypesTest, SignedEncodingsZigZag) {
    // Zigzag maps n >= 0 to 2n and n < 0 to -2n - 1, so 64 becomes 128 (80 01) and -65 becomes 129
    // (81 01).
    const std::pair<long long, Bytes> cases[] = {
        {0, {0x00}},
        {-1, {0x01}},
        {1, {0x02}},
        {-2, {0x03}},
        {64, {0x80, 0x01}},
        {-65, {0x81, 0x01}},
        {std::numeric_limits<long long>::min(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const auto& [value, bytes] : cases) {
        EXPECT_EQ(encode(value), bytes) << value;
        EXPECT_EQ(decode<long long>(bytes), value);
    }
    EXPECT_EQ(encode(-1), (Bytes{0x01}));
    EXPECT_EQ(decode<int>({0x81, 0x01}), -65);
    EXPECT_EQ(encode(0xFFFFFFFFu), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
}

TEST(NetTypesTest, ThirtyTwoBitTargetsKeepLowBits) {
    // The fifth byte adds 0x10 << 28, which is 2^32 and falls outside a 32-bit target.
    EXPECT_EQ(decode<unsigned int>({0x80, 0x80, 0x80, 0x80, 0x10}), 0u);
    EXPECT_EQ(decode<unsigned int>({0x81, 0x80, 0x80, 0x80, 0x10}), 1u);
}

TEST(NetTypesTest, ReaderStopsAfterTenBytes) {
    DataStream stream;
    // Every byte asks for another one, so only the reader's own limit ends the loop, leaving one
    // of the eleven bytes unread.
    const Bytes bytes(11, 0x80);
    EXPECT_EQ(decode<unsigned long long>(bytes, &stream), 0u);
    EXPECT_EQ(stream.tell(), 10u);
    EXPECT_TRUE(stream.hasMoreData());
}

TEST(NetTypesTest, CutOffEncodingInvalidatesStream) {
    DataStream stream;
    decode<unsigned long long>({0x80, 0x80}, &stream);
    EXPECT_FALSE(stream.isValid());
}

TEST(NetTypesTest, ReadAndWriteThroughVariableWrapper) {
    DataStream stream;
    int value = -123456;
    stream << nt::VIntWrapper<int>(value);
    // Writing moved the position to the end, so it must go back before reading.
    stream.seek(0);
    int read = 0;
    stream >> nt::VIntWrapper<int>(read);
    EXPECT_EQ(read, value);
}

}  // namespace
