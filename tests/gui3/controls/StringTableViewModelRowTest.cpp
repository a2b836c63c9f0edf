/*
 * Checks how a table row lays out its cells and shows its selection. RowInWindow builds the row
 * inside an interface, because the row takes its column spacing from the configuration there. The
 * layout tests set the columns first and the width last, then read the cells back through the
 * tabletest helpers. Factors and rectangles are compared exactly, so the float rounding is part of
 * what is pinned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gui3/controls/StringTableTestSupport.h"
#include "gui3/controls/StringTableViewModel.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using tabletest::Row;

std::string spacingConfig(int left, int right, int between) {
    return R"({"gui": {"models": {"table": {"string": {"columnSpacing": {"left": )" + std::to_string(left) +
           R"(, "right": )" + std::to_string(right) + R"(, "between": )" + std::to_string(between) + "}}}}}}";
}

// A row of the given columns, in a window's tree under the given spacing.
struct RowInWindow {
    explicit RowInWindow(const std::string& json) : app(json) {
        gltest::pinLoadedDrivers();
        interface.getRootContainer().addWidget(*row);
    }
    std::vector<sf::FloatRect> cellRects() const {
        std::vector<sf::FloatRect> rects;
        for (gui3::Text* cell : tabletest::cellsOf(*row)) rects.push_back(cell->getRect());
        return rects;
    }

    guitest::TestApplication app;
    gui3::Interface interface { &app };
    gui3::StringTableViewModel model;
    // Destroyed first, before the model whose address the row was given.
    std::shared_ptr<Row> row = std::make_shared<Row>(&model);
};

// The factor is the width left after the spacing over the sum of the column sizes: (200 - 20 - 20
// - 10) / 200 = 0.75, so cells of 75 start at 20 and at 20 + 75 + 10 = 105. In the second case the
// cells are cut to 94, but the next one starts at 101, not at 4 + 94 + 2 = 100, so positions do
// not build on the cut width.
TEST(StringTableViewModelRowTest, ColumnsScaleToFitTheSpacing) {
    const struct {
        int left, right, between;
        std::vector<float> sizes;
        float factor;
        std::vector<sf::FloatRect> cells;
    } cases[] = {
        {20, 20, 10, {100, 100}, 0.75f, {{20, 0, 75, 30}, {105, 0, 75, 30}}},
        // The factor is the float just below 0.95: the cells are 94 wide, not 95.
        {4, 4, 2, {100, 100}, 0.95f, {{4, 0, 94, 30}, {101, 0, 94, 30}}},
        // One column: the gap between plays no part.
        {10, 30, 50, {200}, 0.8f, {{10, 0, 160, 30}}},
    };
    for (const auto& c : cases) {
        RowInWindow fixture(spacingConfig(c.left, c.right, c.between));
        Row& row = *fixture.row;
        row.setColumnCount(static_cast<unsigned int>(c.sizes.size()));
        // A size needs its column to exist, so the count comes first.
        for (unsigned int i = 0; i < c.sizes.size(); ++i) row.setColumnSize(i, c.sizes[i]);
        row.setSize(200, 30);
        EXPECT_EQ(row.getScaleFactor(), c.factor) << c.left;
        EXPECT_EQ(fixture.cellRects(), c.cells) << c.left;
        EXPECT_EQ(tabletest::selectionOf(row).getRect(), sf::FloatRect(0, 0, 200, 30));
    }
}

TEST(StringTableViewModelRowTest, WidthZeroGivesCellsNoWidth) {
    RowInWindow fixture(spacingConfig(20, 20, 10));
    Row& row = *fixture.row;
    row.setColumnCount(2);
    row.setColumnSize(0, 100);
    row.setColumnSize(1, 100);
    // The width is still 0, so the spacing alone overdraws it: 0 - 50 is negative, and the factor
    // stops at 0. The second cell starts at 20 + 0 + 10 = 30.
    EXPECT_EQ(row.getScaleFactor(), 0.f);
    EXPECT_EQ(fixture.cellRects(), (std::vector<sf::FloatRect>{{20, 0, 0, 0}, {30, 0, 0, 0}}));
    row.setSize(200, 20);  // the resize lays the row out
    EXPECT_EQ(fixture.cellRects(), (std::vector<sf::FloatRect>{{20, 0, 75, 20}, {105, 0, 75, 20}}));
    // Without spacing as well: 0 / 0.
    RowInWindow plain(spacingConfig(0, 0, 0));
    plain.row->setColumnCount(1);
    plain.row->setColumnSize(0, 50);
    EXPECT_EQ(plain.row->getScaleFactor(), 0.f);
}

TEST(StringTableViewModelRowTest, CellsTextsAndSelection) {
    RowInWindow fixture(spacingConfig(0, 0, 0));
    Row& row = *fixture.row;
    row.setColumnCount(3);
    row.setColumnText(1, "middle");
    row.setColumnText(3, "nowhere");
    row.setColumnSize(3, 40);
    EXPECT_EQ(tabletest::textsOf(row), (std::vector<std::string>{"", "middle", ""}));
    EXPECT_EQ(tabletest::cellsOf(row)[1]->getTextAlignment(), sf::Vector2f(0, 0.5f));
    // Cells past the new count go with their texts; growing again later gives empty ones.
    row.setColumnCount(1);
    EXPECT_EQ(tabletest::textsOf(row), std::vector<std::string>{""});
    row.setColumnCount(0);
    EXPECT_EQ(row.getContainedWidgets().size(), 1u) << "only the selection background";
    row.setColumnCount(2);
    EXPECT_EQ(tabletest::textsOf(row), (std::vector<std::string>{"", ""}));

    const gui3::Gradient& selection = tabletest::selectionOf(row);
    EXPECT_FALSE(selection.isVisible());
    EXPECT_EQ(selection.getZPosition(), -1);
    EXPECT_EQ(selection.getDirection(), gui3::Gradient::Vertical);
    row.setSelected(true);
    EXPECT_TRUE(selection.isVisible());
    row.setSelected(false);
    EXPECT_FALSE(selection.isVisible());
}

}  // namespace
