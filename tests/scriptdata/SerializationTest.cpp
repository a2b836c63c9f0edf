/*
 * Exercises script-facing serialization calls on numbered byte buffers and compares the bytes they
 * leave behind. A Serializer registers itself as a context when constructed, and the binding finds
 * a buffer from that context's ID plus a buffer ID. Sizes and positions cross the binding in bits
 * and must be multiples of 8, while string lengths are in bytes. Writes advance the position but
 * reads leave it alone, so a test seeks before it reads back. The later fixture repeats the round
 * trip from Lua through the FFI, where numbers arrive as doubles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "foundation/Error.h"
#include "scriptdata/SerializationBinding.h"
#include "scriptdata/Serializer.h"

namespace {

using qorc::Serializer;
using Bytes = std::vector<std::uint8_t>;

// Returns a copy, so the bytes stay usable after later writes or after the buffer is deleted.
Bytes bytesOf(const Serializer& serializer, int bufferID) { return serializer.getBuffer(bufferID).getData(); }

TEST(SerializerTest, NewBufferIsEmptyValidAndAtItsEnd) {
    Serializer serializer;
    const int id = qorC_serial_newBuffer(serializer.getID());
    EXPECT_EQ(id, 0);
    EXPECT_EQ(qorC_serial_getBufferSize(serializer.getID(), id), 0);
    EXPECT_EQ(qorC_serial_getBufferPosition(serializer.getID(), id), 0);
    EXPECT_TRUE(qorC_serial_isBufferValid(serializer.getID(), id));
    // Position 0 equals size 0 here: a position exactly at the end still counts as valid, and one
    // beyond it does not.
    EXPECT_TRUE(qorC_serial_isBufferEndReached(serializer.getID(), id));
}

TEST(SerializerTest, IntegerIsEightLittleEndianBytesAndReadsDoNotMove) {
    Serializer serializer;
    const int ctx = serializer.getID(), id = serializer.newBuffer();
    qorC_serial_writeInteger(ctx, id, -2);
    // -2 is 0xFFFFFFFFFFFFFFFE in two's complement, and the lowest byte comes first.
    EXPECT_EQ(bytesOf(serializer, id), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(qorC_serial_getBufferSize(ctx, id), 64);
    EXPECT_EQ(qorC_serial_getBufferPosition(ctx, id), 64);
    // The write left the position at the end, so no 8 bytes remain and the read yields 0 instead
    // of raising.
    EXPECT_EQ(qorC_serial_readInteger(ctx, id), 0);
    qorC_serial_setBufferPosition(ctx, id, 0);
    EXPECT_EQ(qorC_serial_readInteger(ctx, id), -2);
    // The same bits read as unsigned are 2^64 - 2, which a double cannot hold; it rounds to 2^64.
    EXPECT_EQ(qorC_serial_readUnsignedInteger(ctx, id), 1.8446744073709552e19);
    EXPECT_EQ(qorC_serial_getBufferPosition(ctx, id), 0);
}

TEST(SerializerTest, PositionPastTheEndReadsNothingAndWritingThereZeroFills) {
    Serializer serializer;
    const int ctx = serializer.getID(), id = serializer.newBuffer();
    qorC_serial_writeInteger(ctx, id, -1);
    // Bit 80 is byte 10, two bytes beyond the 8 just written. Seeking there does not grow the
    // buffer.
    qorC_serial_setBufferPosition(ctx, id, 80);
    EXPECT_FALSE(qorC_serial_isBufferValid(ctx, id));
    // Past the end nothing is available (no unsigned wrap of size - position).
    EXPECT_EQ(qorC_serial_readInteger(ctx, id), 0);
    EXPECT_FALSE(qorC_serial_readBoolean(ctx, id));
    // The range is built from two separate calls, so it depends on both returning the same
    // address.
    EXPECT_EQ(Bytes(qorC_serial_readString(ctx, id, 3), qorC_serial_readString(ctx, id, 3) + 3), Bytes(3, 0));
    qorC_serial_writeBoolean(ctx, id, true);
    const Bytes data = bytesOf(serializer, id);
    // 8 integer bytes, 2 bytes of gap and 1 boolean byte make 11.
    ASSERT_EQ(data.size(), 11u);
    EXPECT_EQ(data[8], 0);
    EXPECT_EQ(data[9], 0);
    EXPECT_EQ(data[10], 1);
}

TEST(SerializerTest, ShortStringReadGivesZerosNotAnEarlierString) {
    Serializer serializer;
    const int ctx = serializer.getID(), id = serializer.newBuffer();
    const std::string text = "abcd";
    qorC_serial_writeString(ctx, id, reinterpret_cast<const std::uint8_t*>(text.data()), 4);
    qorC_serial_setBufferPosition(ctx, id, 0);
    const std::uint8_t* first = qorC_serial_readString(ctx, id, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first), 4), "abcd");
    // The position is still 0, so 4 of the 6 bytes exist. The result is six zeros, not "abcd"
    // padded with two.
    const std::uint8_t* tooLong = qorC_serial_readString(ctx, id, 6);
    EXPECT_EQ(Bytes(tooLong, tooLong + 6), Bytes(6, 0));
}

TEST(SerializerTest, SizeChangesKeepThePositionAndZeroFill) {
    Serializer serializer;
    const int ctx = serializer.getID(), id = serializer.newBuffer();
    qorC_serial_writeBoolean(ctx, id, true);
    // 32 bits are 4 bytes: the written 1 stays and three zero bytes follow it.
    qorC_serial_setBufferSize(ctx, id, 32);
    EXPECT_EQ(bytesOf(serializer, id), Bytes({1, 0, 0, 0}));
    EXPECT_EQ(qorC_serial_getBufferPosition(ctx, id), 8);
    // Shrinking does not pull the position back. It stays at bit 8 of an empty buffer, which makes
    // the buffer invalid.
    qorC_serial_setBufferSize(ctx, id, 0);
    EXPECT_FALSE(qorC_serial_isBufferValid(ctx, id));
}

TEST(SerializerTest, ErrorTexts) {
    Serializer serializer;
    const int ctx = serializer.getID(), id = serializer.newBuffer();
    // 268435455 is 2147483647 / 8 rounded down, the largest byte count whose bit count still fits
    // an int. The size 0x80000000 used below is 268435456 bytes, one too many.
    const std::string limit = "Serialization buffer limit of 268435455 bytes exceeded";
    const struct {
        std::function<void()> action;
        std::string text;
    } cases[] = {
        {[&] { qorC_serial_setBufferSize(ctx, id, 12); }, "Non-byte sizes not yet implemented"},
        {[&] { qorC_serial_setBufferPosition(ctx, id, 4); }, "Non-byte seeks not yet implemented"},
        {[&] { qorC_serial_newBuffer(-1); }, "Attempt to access invalid serialization context -1"},
        {[&] { qorC_serial_bufferExists(ctx + 1, 0); },
         "Attempt to access invalid serialization context " + std::to_string(ctx + 1)},
        {[&] { qorC_serial_readInteger(ctx, 1); }, "Attempt to access invalid buffer with ID 1"},
        {[&] { qorC_serial_deleteBuffer(ctx, -1); }, "Attempt to access invalid buffer with ID -1"},
        // Sizes a peer's length field may claim: refused before anything is allocated.
        {[&] { qorC_serial_readString(ctx, id, 64u << 20); },
         "Attempt to read 67108864 bytes with 0 left in buffer"},
        {[&] { qorC_serial_readString(ctx, id, UINT32_MAX); },
         "Attempt to read 4294967295 bytes with 0 left in buffer"},
        // Positions and sizes whose bit counts would not fit the interface's int.
        {[&] { qorC_serial_setBufferPosition(ctx, id, UINT32_MAX - 7); }, limit},
        {[&] { qorC_serial_setBufferSize(ctx, id, 0x80000000u); }, limit},
        {[&] {
             // 0x7FFFFFF8 bits are exactly 268435455 bytes, so the seek itself is accepted and the
             // one-byte write after it crosses the limit.
             qorC_serial_setBufferPosition(ctx, id, 0x7FFFFFF8u);
             qorC_serial_writeBoolean(ctx, id, true);
         },
         limit},
    };
    for (const auto& c : cases) EXPECT_EQ(datatest::errorText(c.action), c.text);
    // An unknown or negative buffer ID is an ordinary "no" here, whereas an invalid context
    // raises, as in the cases above.
    EXPECT_FALSE(qorC_serial_bufferExists(ctx, 1));
    EXPECT_FALSE(qorC_serial_bufferExists(ctx, -1));
    EXPECT_EQ(qorC_serial_getMaxBufferSize(), 524288);
    // The buffer is still empty: no refused call stored anything, and neither did the accepted
    // seek to the limit.
    EXPECT_EQ(bytesOf(serializer, id), Bytes());
}

TEST(SerializerTest, BufferIDsAreReusedLowestFirstAndTrailingOnesDropped) {
    Serializer serializer;
    for (int i = 0; i < 3; ++i) serializer.newBuffer();
    // Gives buffer 1 some content, so that the size check after its ID is reused shows a fresh
    // buffer and not the old one.
    serializer.getBuffer(1).writeBool(true);
    serializer.deleteBuffer(1);
    EXPECT_TRUE(serializer.bufferExists(0));
    EXPECT_TRUE(serializer.bufferExists(2));
    EXPECT_EQ(serializer.newBuffer(), 1);
    EXPECT_EQ(serializer.getBuffer(1).getSizeInBits(), 0u);
    // With 2 and then 1 deleted only buffer 0 remains, so the next IDs are 1 and 2 again.
    serializer.deleteBuffer(2);
    serializer.deleteBuffer(1);
    EXPECT_EQ(serializer.newBuffer(), 1);
    EXPECT_EQ(serializer.newBuffer(), 2);
}

TEST(SerializerTest, ContextsTakeTheLowestFreeSlotAndTrailingSlotsGo) {
    // The context table is static and shared by the whole process, so the IDs and sizes below hold
    // only if no other Serializer is alive.
    ASSERT_TRUE(Serializer::getContexts().empty());
    auto first = std::make_unique<Serializer>();
    auto second = std::make_unique<Serializer>();
    auto third = std::make_unique<Serializer>();
    // Frees slot 1 between two used ones. The table keeps its length of 3 because slot 2 is still
    // taken.
    second.reset();
    EXPECT_EQ(Serializer::getContexts().size(), 3u);
    EXPECT_EQ(datatest::errorText([] { Serializer::getByID(1); }),
              "Attempt to access invalid serialization context 1");
    // The temporary takes slot 1 and gives it back at the end of this statement, so the slot is
    // free again before the next line.
    EXPECT_EQ(Serializer().getID(), 1);
    // Dropping slot 2 leaves slot 1 as an empty last slot, so both go and just the first context's
    // slot remains.
    third.reset();
    EXPECT_EQ(Serializer::getContexts().size(), 1u);
}

// Scripts write and read through the FFI; the engine sees the bytes.
class SerializationFFITest : public datatest::FFITest {
protected:
    SerializationFFITest() : FFITest({"SerializationBinding.h"}) {}

    Serializer serializer;
};

TEST_F(SerializationFFITest, ScriptRecordHasTheEncodedBytes) {
    // The integer fills bits 0 to 63, the boolean starts at 64 and the string at 72, hence the
    // seeks. The string holds a zero byte, so its length is passed explicitly on writing and again
    // to ffi.string.
    const int id = luatest::eval<int>(L, R"(
        local ctx = ...
        local C = ffi.C
        local id = C.qorC_serial_newBuffer(ctx)
        C.qorC_serial_writeInteger(ctx, id, 258)
        C.qorC_serial_writeBoolean(ctx, id, true)
        C.qorC_serial_writeString(ctx, id, "hi\0!", 4)
        C.qorC_serial_setBufferPosition(ctx, id, 0)
        assert(C.qorC_serial_readInteger(ctx, id) == 258)
        C.qorC_serial_setBufferPosition(ctx, id, 64)
        assert(C.qorC_serial_readBoolean(ctx, id) == true)
        C.qorC_serial_setBufferPosition(ctx, id, 72)
        assert(ffi.string(C.qorC_serial_readString(ctx, id, 4), 4) == "hi\0!")
        return id
    )",
                                      serializer.getID());
    // 258 is 0x0102, stored as 2, 1 and six zeros. The string follows the boolean directly, with
    // no length prefix or terminator.
    EXPECT_EQ(bytesOf(serializer, id), Bytes({2, 1, 0, 0, 0, 0, 0, 0, 1, 'h', 'i', 0, '!'}));
}

TEST_F(SerializationFFITest, DoublesConvertByTruncationWithSaturation) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut toward zero and NaN becomes 0. Signed writes clamp to the int64 range.
    // Unsigned writes reach up to 2^64 - 1 but keep negatives as two's complement down to -2^63,
    // so -1 is stored as all ones.
    const struct {
        double value;
        bool isUnsigned;
        std::uint64_t stored;
    } cases[] = {
        {3.9, false, 3},
        {-3.9, false, static_cast<std::uint64_t>(-3)},
        {-3.9, true, static_cast<std::uint64_t>(-3)},
        {9223372036854775808.0, false, 0x7FFFFFFFFFFFFFFFull},
        {9223372036854775808.0, true, 0x8000000000000000ull},
        {-1, true, 0xFFFFFFFFFFFFFFFFull},
        {nan, false, 0},
        {nan, true, 0},
        {1e300, false, 0x7FFFFFFFFFFFFFFFull},
        {1e300, true, 0xFFFFFFFFFFFFFFFFull},
        {-1e300, false, 0x8000000000000000ull},
        {-1e300, true, 0x8000000000000000ull},
    };
    for (const auto& c : cases) {
        const int id = luatest::eval<int>(L, R"(
            local ctx, value, isUnsigned = ...
            local id = ffi.C.qorC_serial_newBuffer(ctx)
            if isUnsigned then
                ffi.C.qorC_serial_writeUnsignedInteger(ctx, id, value)
            else
                ffi.C.qorC_serial_writeInteger(ctx, id, value)
            end
            return id
        )",
                                          serializer.getID(), c.value, c.isUnsigned);
        std::uint64_t stored = 0;
        const Bytes data = bytesOf(serializer, id);
        ASSERT_EQ(data.size(), 8u);
        // Copies the bytes in host order, so the comparison expects a little-endian machine. The
        // size assertion above keeps the copy within the data.
        std::memcpy(&stored, data.data(), 8);
        EXPECT_EQ(stored, c.stored) << c.value << (c.isUnsigned ? " unsigned" : " signed");
        serializer.deleteBuffer(id);
    }
}

TEST_F(SerializationFFITest, InvalidContextFailsTheScriptCallButNotTheMaximum) {
    // The invalid context surfaces as a Lua error that pcall catches. The maximum size takes no
    // context and so still answers.
    EXPECT_EQ(luatest::eval<std::string>(L, R"(
        local ok = pcall(ffi.C.qorC_serial_newBuffer, -1)
        return tostring(ok) .. " " .. ffi.C.qorC_serial_getMaxBufferSize()
    )"),
              "false 524288");
}

}  // namespace
