/*
 * Checks the store of script arrays, which hands out numeric IDs, and the C functions that reach
 * it through a context ID. Each ArrayContext numbers its arrays on its own, while the contexts
 * themselves register in a shared list that getContexts exposes. The tests drive the array counter
 * past its largest value, look at freed and unknown IDs, and follow how registry slots are reused.
 * As the tests share the registry, a context has to be gone when its test ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "foundation/Error.h"
#include "scriptdata/ArrayBinding.h"
#include "scriptdata/ArrayContext.h"

namespace qorc {

class ArrayContextTestPeer {
public:
    // Sets the last ID given out, so the wrap-around can be reached without creating two billion
    // arrays.
    static void setCounter(ArrayContext& context, std::int32_t value) { context.idCounter = value; }
};

}  // namespace qorc

namespace {

using qorc::ArrayContext;

constexpr std::int32_t largestID = std::numeric_limits<std::int32_t>::max();

TEST(ArrayContextTest, IDsCountFromOneAndRestartAfterClear) {
    ArrayContext context;
    EXPECT_EQ(context.newArray(4), 1);
    EXPECT_EQ(context.newArray(4), 2);
    context.clear();
    EXPECT_EQ(context.getArrayInfo(1).data, nullptr);
    EXPECT_EQ(context.newArray(4), 1);
    EXPECT_EQ(context.newArray(4), 2);
}

TEST(ArrayContextTest, AfterWrappingLiveIDsAreSkipped) {
    ArrayContext context;
    for (int i = 0; i < 3; ++i) context.newArray(1);
    context.deleteArray(2);
    qorc::ArrayContextTestPeer::setCounter(context, largestID);
    // After the largest ID the count goes on at 0, not at a negative number. Then 1 is live and
    // skipped, 2 was deleted and is free, 3 is live and skipped, so 4 follows.
    EXPECT_EQ(context.newArray(1), 0);
    EXPECT_EQ(context.newArray(1), 2);
    EXPECT_EQ(context.newArray(1), 4);
}

TEST(ArrayContextTest, SkippingPastTheLargestIDGoesOnAtZero) {
    ArrayContext context;
    qorc::ArrayContextTestPeer::setCounter(context, largestID - 1);
    EXPECT_EQ(context.newArray(1), largestID);
    EXPECT_EQ(context.newArray(1), 0);  // wraps
    // Now largestID and 0 are both live, so the search runs over the end of the range and stops at
    // 1.
    qorc::ArrayContextTestPeer::setCounter(context, largestID - 1);
    EXPECT_EQ(context.newArray(1), 1);
}

TEST(ArrayContextTest, ArraysAreZeroFilledOwnedByTheContextAndFlagged) {
    ArrayContext context;
    std::int32_t id = context.newArray(16);
    ArrayContext::ArrayInfo info = context.getArrayInfo(id);
    ASSERT_NE(info.data, nullptr);
    EXPECT_EQ(info.size, 16);
    std::vector<std::uint8_t> zeros(16, 0);
    EXPECT_EQ(std::memcmp(info.data, zeros.data(), 16), 0);
    EXPECT_FALSE(context.getArrayOwnershipFlag(id));
    context.setArrayOwnershipFlag(id, true);
    EXPECT_TRUE(context.getArrayOwnershipFlag(id));
    context.setArrayOwnershipFlag(99, true);
    EXPECT_FALSE(context.getArrayOwnershipFlag(99));
    context.deleteArray(id);
    EXPECT_EQ(context.getArrayInfo(id).data, nullptr);
    EXPECT_EQ(context.getArrayInfo(id).size, 0);
    context.deleteArray(id);
}

TEST(ArrayContextTest, EmptyArrayHasAPointer) {
    ArrayContext context;
    ArrayContext::ArrayInfo info = context.getArrayInfo(context.newArray(0));
    // A pointer that is not null keeps an empty array apart from an unknown ID, whose size is 0
    // too but whose data is null.
    EXPECT_NE(info.data, nullptr);
    EXPECT_EQ(info.size, 0);
}

TEST(ArrayContextTest, NegativeSizeFailsAsOutOfMemoryAndUsesUpItsID) {
    ArrayContext context;
    // The counter has moved on although the allocation fails, so ID 1 is spent and the next array
    // gets 2.
    EXPECT_THROW(context.newArray(-1), std::bad_alloc);
    EXPECT_EQ(context.newArray(1), 2);
}

TEST(ArrayContextTest, RegistryReusesTheLowestFreeSlotAndDropsTrailingFreeSlots) {
    ASSERT_TRUE(ArrayContext::getContexts().empty());
    auto first = std::make_unique<ArrayContext>();
    auto second = std::make_unique<ArrayContext>();
    auto third = std::make_unique<ArrayContext>();
    EXPECT_EQ(third->getID(), 2);
    second.reset();
    auto reused = std::make_unique<ArrayContext>();
    EXPECT_EQ(reused->getID(), 1);
    EXPECT_EQ(&ArrayContext::getContextByID(1), reused.get());
    // Slot 1 lies before the occupied slot 2, so freeing it cannot shorten the list. Freeing slot
    // 2 then drops both, from three entries down to one.
    reused.reset();
    third.reset();
    EXPECT_EQ(ArrayContext::getContexts().size(), 1u);
    first.reset();
    EXPECT_TRUE(ArrayContext::getContexts().empty());
}

TEST(ArrayContextTest, CFunctionsWorkOnTheNamedContext) {
    ArrayContext context;
    int id = qorC_array_new(context.getID(), 8);
    qorC_array_info info = qorC_array_getArrayInfo(context.getID(), id);
    EXPECT_EQ(info.size, 8);
    EXPECT_FALSE(qorC_array_isOwned(context.getID(), id));
    qorC_array_setOwnership(context.getID(), id, true);
    EXPECT_TRUE(qorC_array_isOwned(context.getID(), id));
    qorC_array_delete(context.getID(), id);
    EXPECT_EQ(context.getArrayInfo(id).data, nullptr);
}

TEST(ArrayContextTest, InvalidContextIDsThrow) {
    ArrayContext context;
    struct Case {
        int contextID;
        const char* message;
    };
    const Case cases[] = {{-1, "Attempt to access invalid array context -1"},
                          {7, "Attempt to access invalid array context 7"}};
    for (const Case& c : cases) {
        try {
            qorC_array_new(c.contextID, 1);
            ADD_FAILURE() << "no error for " << c.contextID;
        } catch (const Error& error) {
            EXPECT_EQ(error.getErrorText(), c.message);
        }
        EXPECT_THROW(qorC_array_getArrayInfo(c.contextID, 1), Error);
    }
    // Neither bad ID may fall back to the live context, which would then hold an array with ID 1.
    EXPECT_EQ(context.getArrayInfo(1).data, nullptr);
}

}  // namespace
