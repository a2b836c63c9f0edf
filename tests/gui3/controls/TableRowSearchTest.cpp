/*
 * Checks how a table finds the rows that fall in a visible stretch of its list. The search starts
 * from a guess or a caller's hint and widens around the row it finds; the hint must not change the
 * answer. Ranges are half open, and an empty one marks the place where rows would be. Fixed cases
 * come first, then random heights are checked against a plain scan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Error.h"
#include "gui3/controls/CountingTableModel.h"
#include "gui3/controls/Table.h"

namespace {

using gui3::Table;
using Rows = Table::Range<unsigned int>;
using Span = Table::Range<float>;

class TableRowSearchTest : public ::testing::Test {
protected:
    void SetUp() override { table.setViewModel(model); }

    std::shared_ptr<tabletest::CountingTableModel> model =
        std::make_shared<tabletest::CountingTableModel>(100, 10.f);
    Table table;
};

TEST_F(TableRowSearchTest, CandidateBounds) {
    model->queries = 0;
    // Start equal to end leaves one candidate, returned without asking the model.
    EXPECT_EQ(table.locateVisibleRow({0, 10}, {5, 5}, 0.5f), 5u);
    EXPECT_EQ(model->queries, 0);
    try {
        table.locateVisibleRow({0, 10}, {5, 3}, 0.5f);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.getErrorText(), "Invalid bounds for Table::locateVisibleRow");
    }
}

TEST_F(TableRowSearchTest, RangesOfEqualRows) {
    const struct {
        Span visible;
        Rows rows;
    } cases[] = {
        {{500, 600}, {50, 60}},     {{505, 605}, {50, 61}},
        {{0, 10}, {0, 1}},  // row 1 starts exactly at the end
        {{-50, 0}, {0, 0}},         {{995, 2000}, {99, 100}},
        {{1500, 1600}, {100, 100}},  // below the last row
    };
    // The hints 7 and 4000000000 may be far off or past the last row and must not change the
    // result. With rows of 10, {505, 605} reaches from row 50, at 500 to 510, to row 60, at 600 to
    // 610, hence the exclusive end 61.
    for (const auto& c : cases) {
        EXPECT_EQ(table.locateVisibleRowRange(c.visible), c.rows) << c.visible.start;
        EXPECT_EQ(table.locateVisibleRowRange(c.visible, 7), c.rows) << c.visible.start;
        EXPECT_EQ(table.locateVisibleRowRange(c.visible, 4000000000u), c.rows) << c.visible.start;
    }
    // Equal rows: the first guess is the row, so the expansion costs the rest.
    model->queries = 0;
    table.locateVisibleRowRange({500, 510});
    EXPECT_LE(model->queries, 12);
}

TEST_F(TableRowSearchTest, EmptyModelsAndNoModel) {
    model->rows = 0;
    EXPECT_EQ(table.locateVisibleRowRange({15, 30}), (Rows{0, 0}));
    // Row 0 itself is not held against the row count.
    EXPECT_EQ(table.locateVisibleRowRange({0, 30}), (Rows{0, 1}));
    table.setViewModel(nullptr);
    EXPECT_EQ(table.locateVisibleRowRange({0, 30}), (Rows{0, 0}));
    EXPECT_EQ(table.locateVisibleRowRange({0, 30}, 3), (Rows{0, 0}));
}

TEST_F(TableRowSearchTest, ZeroHeightRowsIntersectOnlyInside) {
    model->rows = 5;
    // The rows start at 0, 10, 10, 20 and 20. Row 1, at 10 with no height, counts as before a
    // range that starts at 10, as after one that ends at 10, and as inside {5, 15}.
    model->setHeights({10, 0, 10, 0, 10});
    EXPECT_EQ(table.compareRowToVisibleRange({10, 20}, 1), -1);
    EXPECT_EQ(table.compareRowToVisibleRange({0, 10}, 1), 1);
    EXPECT_EQ(table.compareRowToVisibleRange({5, 15}, 1), 0);
    EXPECT_EQ(table.locateVisibleRowRange({5, 15}), (Rows{0, 3}));
    EXPECT_EQ(table.expandRowToVisibleRange({5, 15}, 4), (Rows{4, 4}));
}

// Rows of random heights, zero included, against a scan of every row.
TEST_F(TableRowSearchTest, RandomHeightsMatchAScan) {
    std::mt19937 random(20261216);
    for (int round = 0; round < 20; ++round) {
        const unsigned int n = std::uniform_int_distribution<unsigned int>(0, 400)(random);
        std::vector<float> heights(n);
        for (float& h : heights)
            h = static_cast<float>(std::uniform_int_distribution<int>(0, 4)(random) == 0
                                       ? 0
                                       : std::uniform_int_distribution<int>(1, 60)(random));
        model->rows = n;
        model->setHeights(heights);
        const float listHeight = table.getListHeight();
        for (int query = 0; query < 50; ++query) {
            // As the table asks: never below the end of the list.
            std::uniform_real_distribution<float> place(-100.f, listHeight);
            // Whole numbers, like the heights, so that bounds often fall exactly on row edges.
            const float a = std::min(std::round(place(random)), listHeight);
            const float b = std::min(
                a + std::round(std::uniform_real_distribution<float>(0.f, 300.f)(random)), listHeight);
            Rows expected{0, 0};
            unsigned int before = 0;
            bool found = false;
            for (unsigned int row = 0; row < n; ++row) {
                const int where = table.compareRowToVisibleRange({a, b}, row);
                if (where < 0) ++before;
                if (where == 0 && !found) expected = {row, row + 1}, found = true;
                if (where == 0) expected.end = row + 1;
            }
            // No row inside: the answer is the empty range after the rows that lie before it. The
            // scan uses the table's own comparison, so it tests the search, not the comparison.
            if (!found) expected = {before, before};
            // Reaches up to 5 past the row count, so hints beyond the last row are tried too.
            const unsigned int hint = std::uniform_int_distribution<unsigned int>(0, n + 5)(random);
            ASSERT_EQ(table.locateVisibleRowRange({a, b}), expected) << round << " " << a << " " << b;
            ASSERT_EQ(table.locateVisibleRowRange({a, b}, hint), expected) << round << " " << a << " " << b;
        }
    }
}

}  // namespace
