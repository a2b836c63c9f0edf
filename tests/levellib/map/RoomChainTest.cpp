/*
 * Checks that PlacementBudget's Rest foretells how many calls of Take are needed until one answers
 * true, and that TakeRest leaves the same units as making them.
 */
#include <gtest/gtest.h>

#include "levellib/map/RoomChain.h"

namespace ossar {
namespace {

TEST(PlacementBudgetTest, TakingTheRestTakesWhatTakesWouldUntilOneAnswersTrue) {
    for (const int32_t units : {4999, 2, 1, 0, -3}) {
        PlacementBudget taken, rest;
        taken.SetUnits(units);
        rest.SetUnits(units);
        int32_t takes = 1;
        while (!taken.Take()) ++takes;
        EXPECT_EQ(rest.Rest(), takes) << units;
        rest.TakeRest();
        EXPECT_EQ(rest.Units(), taken.Units()) << units;
    }
}

}  // namespace
}  // namespace ossar
