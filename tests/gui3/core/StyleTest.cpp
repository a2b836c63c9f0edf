/*
 * Checks how styles are interned into numbered names and how sets of styles are combined and
 * walked. One test first fills the registry with indices 0 to 64. It then builds sets from those
 * styles and compares their members, flattened to index and name pairs, with a table. The
 * numbering relies on the order in which the names are created, so later lookups by position
 * depend on the steps before them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "gui3/core/Style.h"

namespace {

using gui3::CombinedStyle;
using gui3::Style;

std::vector<std::pair<unsigned, std::string>> members(const CombinedStyle& set) {
    std::vector<std::pair<unsigned, std::string>> seen;
    for (const Style& style : set) seen.emplace_back(style.getIndex(), style.getName());
    return seen;
}

// The registry is process-wide, so the test interns all its names in one place, in order.
TEST(StyleTest, InterningIterationAndTheSixtyFourthIndex) {
    const Style first("style.first");
    const Style second("style.second");
    const Style again("style.first");
    EXPECT_EQ(first.getIndex(), 0u);
    EXPECT_EQ(second.getIndex(), 1u);
    EXPECT_EQ(again.getIndex(), 0u);
    EXPECT_EQ(again.getName(), "style.first");

    std::vector<Style> styles{first, second};
    // After the two named styles, position i in the vector holds the style with index i, so
    // styles[7] is "style.7" with index 7. The loop runs to 64 to get one index more than a set
    // accepts.
    for (int i = 2; i <= 64; ++i) styles.emplace_back("style." + std::to_string(i));
    ASSERT_EQ(styles.back().getIndex(), 64u);

    const CombinedStyle empty;
    const CombinedStyle three = styles[3];
    const CombinedStyle threeAndSeven = styles[7] + three;
    const CombinedStyle withZero{styles[63], first};
    const struct {
        const char* name;
        CombinedStyle set;
        std::vector<std::pair<unsigned, std::string>> expected;
    } cases[] = {
        {"second alone", CombinedStyle(second), {{1, "style.second"}}},
        {"empty", empty, {}},
        {"3 and 7", threeAndSeven, {{3, "style.3"}, {7, "style.7"}}},
        {"0 and 63", withZero, {{0, "style.first"}, {63, "style.63"}}},
        {"set plus itself", threeAndSeven + threeAndSeven, {{3, "style.3"}, {7, "style.7"}}},
        {"style plus set", first + threeAndSeven, {{0, "style.first"}, {3, "style.3"}, {7, "style.7"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(members(c.set), c.expected) << c.name;
    }
    EXPECT_TRUE(empty.begin() == empty.end());

    auto it = threeAndSeven.begin();
    const auto before = it++;
    EXPECT_EQ(before->getIndex(), 3u);
    EXPECT_EQ(it->getIndex(), 7u);
    EXPECT_TRUE(++it == threeAndSeven.end());
    // An iterator at the end can still be dereferenced here: it yields a placeholder style with an
    // all-ones index and an empty name.
    EXPECT_EQ(it->getIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(it->getName(), "");

    CombinedStyle growing = first;
    growing += second;
    growing += threeAndSeven;
    EXPECT_EQ(members(growing).size(), 4u);
    // Index 63 fits in a set but 64 throws, and the failed addition must leave the four earlier
    // members (0, 1, 3 and 7) in place.
    EXPECT_THROW(growing += styles[64], std::out_of_range);
    EXPECT_THROW(CombinedStyle{styles[64]}, std::out_of_range);
    EXPECT_EQ(members(growing).size(), 4u);
}

}  // namespace
