/*
 * Checks the text that dumpStorageLayout() logs for an entity type: its fields, then its
 * constants, each with the range of bits it occupies. Every test registers a type, starts a
 * capture of the ECSDebug log and compares what the dump wrote. The expected ranges follow from
 * the packing rules of the storage, so a change to those rules changes these texts as well.
 */
#include <gtest/gtest.h>

#include "EcsHelpers.h"
#include "ecs/DebugUtils.h"
#include "foundation/Error.h"
#include "support/LogCapture.h"

using namespace ecs;
using namespace ecs::test;
using data::Mutability;
using data::Type;

TEST(DumpStorageLayout, SortsByOffsetAndSkipsText) {
    EntityManager manager;
    const uint32_t type = registerType(manager, "Orc",
                                       {{"a", Type::Bool},
                                        {"s", Type::String},
                                        {"b", Type::Int32},
                                        {"c", Type::Bool},
                                        {"refs", Type::RefList},
                                        {"k", Type::Int32, Mutability::Constant},
                                        {"big", Type::Float, Mutability::Constant}});
    testsupport::LogCapture capture{{"ECSDebug"}};
    // Byte offsets are printed as bits, so byte 12 becomes 96~128, but the order follows the
    // stored offsets 0, 12, 64 and 65. That is why b comes before a although its printed range
    // starts later. Constants have a layout of their own that starts at 0 again, where the Float
    // moves up to byte 8.
    debug::dumpStorageLayout(manager, type);
    // b sits at byte 12 (after the bit of a and the Int32 alignment), refs is ref list slot 0.
    EXPECT_EQ(capture.text(),
              "Fields for Orc:\n"
              "OrcData.refs : RefList [0~8]\n"
              "OrcData.b : Int32 [96~128]\n"
              "OrcData.a : Bool [64~65]\n"
              "OrcData.c : Bool [65~66]\n"
              "Constants for Orc:\n"
              "OrcData.k : Int32 [0~32]\n"
              "OrcData.big : Float [64~128]");
}

TEST(DumpStorageLayout, EqualOffsetsByFieldID) {
    EntityManager manager;
    // The Bool takes bit 72; the numbers fill bytes 8..71, so the last Int8 lands at byte 72.
    const uint32_t type = registerType(manager, "T",
                                       {{"b8", Type::Int8},
                                        {"flag", Type::Bool},
                                        {"s16", Type::Int16},
                                        {"s32", Type::Int32},
                                        {"i0", Type::Int64},
                                        {"i1", Type::Int64},
                                        {"i2", Type::Int64},
                                        {"i3", Type::Int64},
                                        {"i4", Type::Int64},
                                        {"i5", Type::Int64},
                                        {"i6", Type::Int64},
                                        {"late", Type::Int8}});
    const DataStorage& storage = manager.getEntityList(type).getFieldStorage();
    // The flag is bit 72, inside byte 9, while late is byte 72. The test is about this tie, so it
    // is asserted before the dump is read.
    ASSERT_EQ(storage.resolveField(fieldID(manager, "TData", "flag")), 72);
    ASSERT_EQ(storage.resolveField(fieldID(manager, "TData", "late")), 72);
    testsupport::LogCapture capture{{"ECSDebug"}};
    // i6 is stored as 64 and precedes both, although it prints as 512. The flag was declared
    // before late and wins the tie.
    debug::dumpStorageLayout(manager, type);
    // Offsets compare as stored, bit offsets with byte offsets; a tie goes by field ID.
    EXPECT_NE(capture.text().find("TData.i6 : Int64 [512~576]\n"
                                  "TData.flag : Bool [72~73]\n"
                                  "TData.late : Int8 [576~584]"),
              std::string::npos)
        << capture.text();
}

TEST(DumpStorageLayout, FreeSlotAndOutOfRange) {
    EntityManager manager;
    const uint32_t type = registerType(manager, "T", {{"x", Type::Int8}});
    // The slot can still be addressed after this, so the dump prints its two headings with no name
    // and no fields. Index 1 lies past the single slot and raises an error instead.
    manager.unregisterEntityDefinition(type);
    testsupport::LogCapture capture{{"ECSDebug"}};
    debug::dumpStorageLayout(manager, type);
    EXPECT_EQ(capture.text(), "Fields for :\nConstants for :");
    EXPECT_THROW(debug::dumpStorageLayout(manager, 1), Error);
}
