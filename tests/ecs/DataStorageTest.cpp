/*
 * Checks how the fields of a row are packed and how the rows are then stored, resized and copied.
 * The generator hands out an offset per field, and generateDataStorage() turns its table into a
 * storage that starts with no rows, so setCapacity() has to run before bytes or texts are reached.
 * Bool offsets count bits while those of the numbers count bytes, and texts sit in numbered slots
 * outside the row's bytes. Errors are compared by their full message.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EcsHelpers.h"
#include "ecs/DataStorageGenerator.h"
#include "foundation/Error.h"

using namespace ecs;
using data::Type;
using test::errorText;

namespace {
const std::string prefix = "Error copying binary object buffer data: ";
}  // namespace

TEST(DataStorageGenerator, WorkedExampleLayout) {
    DataStorageGenerator generator;
    EXPECT_EQ(generator.reserveField(Type::Int64), 0u);
    generator.addField(10, Type::Bool);
    generator.addField(11, Type::Int8);
    generator.addField(12, Type::Int16);
    generator.addField(13, Type::Bool);
    generator.addField(14, Type::Int32);
    const DataStorage storage = generator.generateDataStorage();
    // Bit 64 is the first bit of byte 8, and field 13 shares that byte at bit 65. The Int8 takes
    // byte 9, the Int16 bytes 10 and 11, and the Int32 bytes 12 to 15, which fills the 16 bytes
    // exactly.
    EXPECT_EQ(storage.resolveField(10), 64);
    EXPECT_EQ(storage.resolveField(11), 9);
    EXPECT_EQ(storage.resolveField(12), 10);
    EXPECT_EQ(storage.resolveField(13), 65);
    EXPECT_EQ(storage.resolveField(14), 12);
    EXPECT_EQ(storage.getObjectByteCount(), 16u);
    EXPECT_EQ(storage.getCapacity(), 0u);
    // Gaps and IDs beyond the recorded ones resolve to -1.
    EXPECT_EQ(storage.resolveField(3), -1);
    EXPECT_EQ(storage.resolveField(1000), -1);
}

TEST(DataStorageGenerator, RowSizes) {
    // A row without fields still takes one byte.
    EXPECT_EQ(DataStorageGenerator().generateDataStorage().getObjectByteCount(), 1u);
    DataStorageGenerator generator;
    generator.reserveField(Type::Int64);
    EXPECT_EQ(generator.generateDataStorage().getObjectByteCount(), 8u);
    generator.reserveField(Type::Bool);
    // An Int64 and one Bool use 9 bytes, rounded up to 16 to keep the Int64 of the next row
    // aligned. Generating does not close the generator: fields can still be added afterwards.
    EXPECT_EQ(generator.generateDataStorage().getObjectByteCount(), 16u);
}

TEST(DataStorageGenerator, NineBoolsShareBytesAfterTheID) {
    DataStorageGenerator generator;
    generator.reserveField(Type::Int64);
    // The ninth Bool gets bit 72, the first of byte 9, so ten used bytes round up to 16.
    for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(generator.reserveField(Type::Bool), 64 + i);
    EXPECT_EQ(generator.generateDataStorage().getObjectByteCount(), 16u);
}

TEST(DataStorageGenerator, NumbersSitAtMultiplesOfTheirSize) {
    DataStorageGenerator generator;
    generator.reserveField(Type::Int64);
    EXPECT_EQ(generator.reserveField(Type::Int8), 8u);
    EXPECT_EQ(generator.reserveField(Type::Int16), 10u);
    // A Float takes eight bytes here, so after byte 11 the next aligned place is 16, not 12.
    EXPECT_EQ(generator.reserveField(Type::Float), 16u);
    // First fit: a later Int8 and Int32 fill the gaps before the Float.
    EXPECT_EQ(generator.reserveField(Type::Int8), 9u);
    EXPECT_EQ(generator.reserveField(Type::Int32), 12u);
    EXPECT_EQ(generator.reserveField(Type::String), 0u);
    EXPECT_EQ(generator.reserveField(Type::String), 1u);
    const DataStorage storage = generator.generateDataStorage();
    EXPECT_EQ(storage.getObjectByteCount(), 24u);
    EXPECT_EQ(storage.getStringsPerObject(), 2u);
}

TEST(DataStorageGenerator, UnsupportedTypes) {
    DataStorageGenerator generator;
    EXPECT_EQ(errorText([&] { generator.reserveField(Type::RefList); }), "Unsupported field type RefList");
    EXPECT_EQ(errorText([&] { generator.reserveField(Type::LegacyTable); }),
              "Unsupported field type LegacyTable");
    EXPECT_EQ(errorText([&] { generator.reserveField(Type::Invalid); }), "Unsupported field type Unknown");
    // The refused types reserved nothing, so the row is still the one-byte minimum.
    EXPECT_EQ(generator.generateDataStorage().getObjectByteCount(), 1u);
    EXPECT_EQ(generator.registerFieldOffset(5, 3), 3u);
    EXPECT_EQ(generator.generateDataStorage().resolveField(5), 3);
    EXPECT_EQ(generator.generateDataStorage().resolveField(4), -1);
}

TEST(DataStorage, SetCapacityGrowsZeroedAndTruncates) {
    DataStorage storage({}, 24, 2);
    storage.setCapacity(3);
    ASSERT_NE(storage.getDataPointer(), nullptr);
    for (uint32_t i = 0; i < 72; ++i) EXPECT_EQ(storage.getDataPointer()[i], 0);
    storage.getDataPointer()[0] = 7;
    // Byte 30 belongs to row 1 (bytes 24 to 47). Shrinking to one row drops it and growing again
    // must give 0, while byte 0 survives.
    storage.getDataPointer()[30] = 9;
    storage.getString(0, 1) = "kept";
    storage.getString(2, 1) = "dropped";
    storage.setCapacity(1);
    storage.setCapacity(2);
    EXPECT_EQ(storage.getDataPointer()[0], 7);
    EXPECT_EQ(storage.getDataPointer()[30], 0);
    EXPECT_EQ(storage.getString(0, 1), "kept");
    EXPECT_EQ(storage.getString(1, 1), "");
    storage.shrinkToFit();
    EXPECT_EQ(storage.getCapacity(), 2u);
    EXPECT_EQ(DataStorage({}, 0, 0).getObjectByteCount(), 1u);
    EXPECT_EQ(DataStorage().getDataPointer(), nullptr);
}

TEST(DataStorage, CopyMovesBytesAndTexts) {
    DataStorage source({}, 8, 1);
    DataStorage target({}, 8, 1);
    source.setCapacity(3);
    target.setCapacity(3);
    for (uint32_t i = 0; i < 3; ++i) {
        source.getObjectPointer(i)[0] = static_cast<uint8_t>(i + 1);
        source.getString(i, 0) = "s" + std::to_string(i);
    }
    // Source row, target row, count: rows 1 and 2 land in rows 0 and 1, bytes and texts together.
    target.copyFrom(source, 1, 0, 2);
    EXPECT_EQ(target.getObjectPointer(0)[0], 2);
    EXPECT_EQ(target.getObjectPointer(1)[0], 3);
    EXPECT_EQ(target.getString(1, 0), "s2");
    source.copy(2, 0);
    EXPECT_EQ(source.getString(0, 0), "s2");
    // A count of 0 at the very end changes nothing and raises nothing.
    target.copyFrom(source, 3, 3, 0);
    // Only the bytes are cleared; the texts stay.
    source.zero();
    EXPECT_EQ(source.getObjectPointer(2)[0], 0);
    EXPECT_EQ(source.getString(2, 0), "s2");
}

TEST(DataStorage, CopyErrorsInOrder) {
    DataStorage small({}, 16, 1);
    DataStorage wide({}, 24, 2);
    DataStorage texts({}, 16, 2);
    small.setCapacity(3);
    texts.setCapacity(3);
    // Byte count is checked before string count and ranges.
    EXPECT_EQ(errorText([&] { small.copyFrom(wide, 9, 9, 9); }), prefix + "Object byte count mismatch");
    EXPECT_EQ(errorText([&] { small.copyFrom(texts, 9, 9, 9); }), prefix + "Object string count mismatch");
    DataStorage other({}, 16, 1);
    other.setCapacity(2);
    // Target row 9 is out of range too, but the source is checked first: rows 1 and 2 are asked of
    // a storage that has two.
    EXPECT_EQ(errorText([&] { small.copyFrom(other, 1, 9, 2); }), prefix + "Source out of range");
    EXPECT_EQ(errorText([&] { small.copyFrom(other, 0, 2, 2); }), prefix + "Destination out of range");
    // The printed ranges are half open, and copy() without a count takes one row, so row 2 shows
    // as [2;3].
    EXPECT_EQ(errorText([&] { small.copy(2, 2); }),
              prefix + "Source and destination range overlap [2;3] [2;3] ");
    EXPECT_EQ(errorText([&] { small.copyFrom(small, 0, 1, 2); }),
              prefix + "Source and destination range overlap [0;2] [1;3] ");
    // Copying inside one storage is accepted when the ranges are disjoint, here row 0 to row 2.
    small.copyFrom(small, 0, 2, 1);
}
