/*
 * Checks how a table places its list panel and scroll bar, which row widgets it holds for the
 * visible part of its model, and how it copes with changed, exchanged and shared models. The model
 * logs each row it generates or hides, and the tests compare that log with the visible range,
 * whose second number is one past the last row. Most tests work in an interface that is never
 * opened and change the model's fields directly, then fire an event or call an update so the table
 * looks again. The last test opens a window and scrolls with wheel events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui3/controls/BoxRecorder.h"
#include "gui3/controls/CountingTableModel.h"
#include "gui3/controls/StringList.h"
#include "gui3/controls/StringTableTestSupport.h"
#include "gui3/controls/StringTableViewModel.h"
#include "gui3/controls/Table.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/Primitives.h"
#include "gui3/core/Renderer.h"

namespace {

using gui3::Table;
using tabletest::CountingTableModel;
using Rows = Table::Range<unsigned int>;
using Hint = gui3::TableViewModel::ColumnSizeHint;
using Log = std::vector<std::string>;

// A table in the root of an interface that is not opened: configuration, focus and layout
// work as in a window.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        // The container and the fixture share ownership of the table, so a test that wants it
        // destroyed has to remove it here and also reset the member.
        interface.getRootContainer().add(table);
    }
    // The list panel as large as the table: no margin, no scroll bar.
    void bare(float width, float height) {
        table->setBackgroundVisible(false);
        table->setScrollBarVisible(false);
        table->setSize(width, height);
    }
    std::vector<gui3::Widget*> shownWidgets() const { return table->getListPanel().getContainedWidgets(); }

    // The interface takes the address of app, so app must be declared first: it is then built
    // earlier and destroyed later.
    guitest::TestApplication app{tabletest::stringTableConfig};
    gui3::Interface interface { &app };
    std::shared_ptr<Table> table = std::make_shared<Table>();
    // 100 rows of 10 make the content 1000 high, the number behind the scroll limits below.
    std::shared_ptr<CountingTableModel> model = std::make_shared<CountingTableModel>(100, 10.f);
};

// The margin is 5 on each side and the bar is 12 wide, so the panel gets 300 - 12 - 5 = 283 by 200
// - 10 = 190. Hiding the background removes the margin, which leaves 288 by 200; hiding the bar
// then gives its 12 back to the panel.
TEST_F(TableTest, LayoutFromMarginAndScrollBar) {
    table->setSize(300, 200);
    EXPECT_EQ(table->getListPanel().getRect(), sf::FloatRect(5, 5, 283, 190));
    EXPECT_EQ(table->getScrollBar().getRect(), sf::FloatRect(288, 0, 12, 200));
    EXPECT_EQ(table->getScrollBar().getDirection(), gui3::Slider::Vertical);
    EXPECT_EQ(table->getScrollBar().getScrollSpeed(), 1);
    EXPECT_FALSE(table->getScrollBar().isSmoothScrollingEnabled());
    // Without a model the list is empty.
    EXPECT_EQ(table->getScrollBar().getMinimumValue(), 0);
    // The maximum is the content height minus the panel height, here 0 - 190. It may lie below the
    // minimum, which is what holds a short list at the bottom.
    EXPECT_EQ(table->getScrollBar().getMaximumValue(), -190);
    table->setBackgroundVisible(false);
    EXPECT_EQ(table->getListPanel().getRect(), sf::FloatRect(0, 0, 288, 200));
    table->setScrollBarVisible(false);
    EXPECT_EQ(table->getListPanel().getRect(), sf::FloatRect(0, 0, 300, 200));
    // A hidden bar keeps its place at the right edge with zero width.
    EXPECT_EQ(table->getScrollBar().getRect(), sf::FloatRect(300, 0, 0, 200));
}

TEST_F(TableTest, BackgroundFollowsSizeAndFocus) {
    table->setSize(300, 200);
    // The table's first contained widget is its background. It is painted once before and once
    // after the focus and size change, so the recorder holds one entry for each state.
    gui3::Widget& background = *table->getContainedWidgets().front();
    guitest::BoxRecorder recorder;
    background.setRendererOverride(&recorder);
    background.performRepaint();
    table->acquireFocus();
    ASSERT_TRUE(table->isFocused());
    table->setSize(320, 100);
    background.performRepaint();
    EXPECT_EQ(recorder.flags, (std::vector<int>{72, 106}));
    EXPECT_EQ(recorder.rects, (std::vector<sf::FloatRect>{{0, 0, 300, 200}, {0, 0, 320, 100}}));
    EXPECT_EQ(background.getZPosition(), -1);
    // The recorder lives on the stack and the background outlives it, so the override has to be
    // taken back before the test ends.
    background.setRendererOverride(nullptr);
}

// Absolute columns are served first and the relative ones share what is left: 300 - 100 = 200, of
// which 0.25 gives 50 and 0.75 gives 150.
TEST_F(TableTest, ColumnSizesFromHints) {
    bare(300, 100);
    model->columns = 3;
    model->hints = {{Hint::Absolute, 100}, {Hint::Relative, 0.25f}, {Hint::Relative, 0.75f}};
    table->setViewModel(model);
    EXPECT_EQ(model->getColumnSize(0), 100);
    EXPECT_EQ(model->getColumnSize(1), 50);
    EXPECT_EQ(model->getColumnSize(2), 150);
    // The absolute column now asks for more than the whole width. It still gets its 400, and the
    // relative columns fall to 0 instead of a negative share of the remaining -100.
    model->hints[0].value = 400;
    model->hints.push_back({7, 5});  // an unknown type gets no width
    model->columns = 4;
    // Changing the model's fields sends no event, so the table has to be told to compute the
    // widths again.
    table->updateColumnSizes();
    EXPECT_EQ(model->getColumnSize(0), 400);
    EXPECT_EQ(model->getColumnSize(1), 0);
    EXPECT_EQ(model->getColumnSize(2), 0);
    EXPECT_EQ(model->getColumnSize(3), 0);
}

// A panel of height 50 shows five rows of 10 at offset 0. At offset 15 it covers 15 to 65, which
// touches rows 1 to 6, so row 0 is hidden and only rows 5 and 6 are generated.
TEST_F(TableTest, ScrollStepsReuseRowsAndJumpsHideFirst) {
    bare(100, 50);
    table->setViewModel(model);
    EXPECT_EQ(model->takeLog(), (Log{"generate 0", "generate 1", "generate 2", "generate 3", "generate 4"}));
    EXPECT_EQ(model->getParentWidget(), table.get());
    table->setVerticalScrollOffset(15);
    EXPECT_EQ(table->getVisibleRows(), (Rows{1, 7}));
    EXPECT_EQ(model->takeLog(), (Log{"hide 0", "generate 5", "generate 6"}));
    // Rows 1 to 4 keep their widgets; row 0's left the list.
    const auto shown = shownWidgets();
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::count(shown.begin(), shown.end(), model->built[i].lock().get()), i == 0 ? 0 : 1) << i;
    }
    // A row's y is its position in the list minus the offset: 10 - 15 = -5 for row 1 and 60 - 15 =
    // 45 for row 6. Both ends stick out of the panel by half a row.
    EXPECT_EQ(model->built[1].lock()->getRect(), sf::FloatRect(0, -5, 100, 10));
    EXPECT_EQ(model->built[6].lock()->getRect(), sf::FloatRect(0, 45, 100, 10));
    // The new range 50 to 54 shares no row with the old one, so the six old rows must all be
    // hidden before the first new one is generated.
    table->setVerticalScrollOffset(500);
    EXPECT_EQ(table->getVisibleRows(), (Rows{50, 55}));
    EXPECT_EQ(model->takeLog(),
              (Log{"hide 1", "hide 2", "hide 3", "hide 4", "hide 5", "hide 6", "generate 50", "generate 51",
                   "generate 52", "generate 53", "generate 54"}));
    EXPECT_EQ(shownWidgets().size(), 5u);
    // The bounds clamp the offset: the last rows end at the bottom of the panel.
    table->setVerticalScrollOffset(5000);
    // The largest offset is 1000 - 50 = 950.
    EXPECT_EQ(table->getVerticalScrollOffset(), 950);
    EXPECT_EQ(table->getVisibleRows(), (Rows{95, 100}));
}

// Three rows fill 30 of 50, so the offset becomes 30 - 50 = -20 and row 0 starts at y = 20. Here
// the model is set before the size, so the later resize has to lay out the rows again.
TEST_F(TableTest, ShortListSitsAtTheBottom) {
    model->rows = 3;
    table->setViewModel(model);
    bare(100, 50);
    EXPECT_EQ(table->getVerticalScrollOffset(), -20);
    EXPECT_EQ(table->getVisibleRows(), (Rows{0, 3}));
    EXPECT_EQ(model->built[0].lock()->getRect(), sf::FloatRect(0, 20, 100, 10));
    model->rows = 0;
    model->fire(gui3::TableViewModel::Event::ContentChanged);
    // Without rows the range is empty, and the widgets of the three former rows must have left the
    // panel.
    EXPECT_EQ(table->getVisibleRows(), (Rows{0, 0}));
    EXPECT_TRUE(shownWidgets().empty());
}

TEST_F(TableTest, ModelEventsAndModelReplacement) {
    bare(100, 50);
    table->setViewModel(model);
    model->takeLog();
    // These event types must neither generate nor hide rows.
    for (int type : {1, 4, 8}) model->fire(type);
    EXPECT_TRUE(model->takeLog().empty());
    // A layout change moves the rows: the new heights are asked for.
    model->height = 25;
    model->fire(gui3::TableViewModel::Event::LayoutChanged);
    // At height 25 two rows fill the panel. Rows 0 and 1 keep their widgets, so the log shows
    // hides but no new generate.
    EXPECT_EQ(table->getVisibleRows(), (Rows{0, 2}));
    EXPECT_EQ(model->takeLog(), (Log{"hide 2", "hide 3", "hide 4"}));

    // Setting the model it already has must not rebuild a single row.
    table->setViewModel(model);
    EXPECT_TRUE(model->takeLog().empty());
    auto other = std::make_shared<CountingTableModel>(10, 20.f);
    table->setViewModel(other);
    EXPECT_TRUE(model->takeLog().empty()) << "the old model is not told";
    EXPECT_EQ(model->getParentWidget(), nullptr);
    EXPECT_EQ(other->getParentWidget(), table.get());
    // Rows of 20 in a panel of 50: row 2 starts at 40 and is cut off, but still counts as visible.
    EXPECT_EQ(other->takeLog(), (Log{"generate 0", "generate 1", "generate 2"}));
    EXPECT_EQ(shownWidgets().size(), 3u);
    // Events of the old model no longer reach the table.
    model->rows = 0;
    model->fire(gui3::TableViewModel::Event::ContentChanged);
    EXPECT_EQ(table->getVisibleRows(), (Rows{0, 3}));
    table->setViewModel(nullptr);
    EXPECT_TRUE(shownWidgets().empty());
    // Without a model the content height is 0 again, hence 0 - 50.
    EXPECT_EQ(table->getScrollBar().getMaximumValue(), -50);
}

// With four rows left, 4 and 9 no longer exist and drop out of the selection, while 2 stays. Row 4
// was also the last visible row, which is why its hide is the one entry in the log.
TEST_F(TableTest, ShrinkingModelPrunesTheSelection) {
    bare(100, 50);
    model->rows = 10;
    table->setViewModel(model);
    table->setMultipleSelectionAllowed(true);
    for (unsigned int row : {2u, 4u, 9u}) table->select(row);
    model->takeLog();
    model->rows = 4;
    model->fire(gui3::TableViewModel::Event::ContentChanged);
    EXPECT_EQ(table->getSelectedRows(), (std::set<unsigned int>{2}));
    EXPECT_EQ(model->takeLog(), Log{"hide 4"}) << "pruning tells the model nothing";
    table->setViewModel(nullptr);
    EXPECT_TRUE(table->getSelectedRows().empty());
}

// The application keeps the models after the table is gone; their events must not reach it.
TEST_F(TableTest, DataChangesAfterTheTableIsDestroyed) {
    auto list = std::make_shared<gui3::StringList>(std::vector<std::string>{"a", "b", "c"});
    auto strings = std::make_shared<gui3::StringTableViewModel>();
    strings->setDataModel(list);
    table->setSize(300, 200);
    table->setViewModel(strings);
    ASSERT_EQ(shownWidgets().size(), 3u);
    EXPECT_EQ(strings->getRowHeight(0), 20);
    interface.getRootContainer().remove(*table);
    // Runs the queued functions before the reset, so that none of them still holds the table. The
    // expired check then confirms that the reset gave up the last reference; without it the rest
    // would run against a living table.
    interface.getRootContainer().runAllInvokeLaterFunctions();
    std::weak_ptr<Table> gone = table;
    table.reset();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(strings->getParentWidget(), nullptr);
    // The row height was 20 while the model had a table and is 0 once its parent is gone.
    EXPECT_EQ(strings->getRowHeight(0), 0);
    // The list still feeds the string model, so these calls run through the model's update paths
    // with no table at the end. Reaching the end of the test is the check.
    list->setString(1, "B");
    list->setStrings({"x", "y", "z", "w"});
    strings->updateConfig();
}

// The model knows one parent, the table that took it last. When the first table lets go it must
// not clear a parent that is no longer itself; when the second one is destroyed, it must.
TEST_F(TableTest, ASharedModelKeepsItsLatestTable) {
    auto second = std::make_shared<Table>();
    interface.getRootContainer().add(second);
    table->setViewModel(model);
    second->setViewModel(model);
    EXPECT_EQ(model->getParentWidget(), second.get());
    table->setViewModel(nullptr);
    EXPECT_EQ(model->getParentWidget(), second.get()) << "the first table no longer is the parent";
    interface.getRootContainer().remove(*second);
    interface.getRootContainer().runAllInvokeLaterFunctions();
    second.reset();
    EXPECT_EQ(model->getParentWidget(), nullptr);
}

TEST_F(TableTest, StringRowsFadeWithTheTablesFocus) {
    auto strings = std::make_shared<gui3::StringTableViewModel>();
    strings->setDataModel(std::make_shared<gui3::StringList>(std::vector<std::string>{"a", "b"}));
    table->setSize(300, 200);
    table->setViewModel(strings);
    table->select(1);
    // The same widget pointers are used before and after the focus change, so the rows must be
    // recoloured in place and not generated anew.
    const auto rows = shownWidgets();
    ASSERT_EQ(rows.size(), 2u);
    for (gui3::Widget* row : rows) {
        EXPECT_EQ(tabletest::selectionOf(tabletest::asRow(*row)).getFirstColor(), tabletest::unfocusedTop);
    }
    table->acquireFocus();
    for (gui3::Widget* row : rows) {
        EXPECT_EQ(tabletest::selectionOf(tabletest::asRow(*row)).getFirstColor(), tabletest::focusedTop);
        // Both rows carry the focus colour, but the selection shows only in the selected row 1,
        // whose text is b.
        EXPECT_EQ(tabletest::selectionOf(tabletest::asRow(*row)).isVisible(),
                  tabletest::textsOf(tabletest::asRow(*row)) == std::vector<std::string>{"b"});
    }
}

// Wheel steps over the list scroll it through the linked scroll bar.
TEST(TableWindowTest, WheelOverTheListScrolls) {
    guitest::TestApplication app{tabletest::stringTableConfig};
    gui3::Interface* interface = app.open();
    gltest::pinLoadedDrivers();
    ASSERT_NE(interface, nullptr);
    interface->process();
    auto table = std::make_shared<Table>();
    auto model = std::make_shared<CountingTableModel>(100, 10.f);
    table->setRect(10, 10, 300, 200);
    interface->getRootContainer().add(table);
    table->setViewModel(model);
    // The margins leave a panel height of 190, which is 19 rows.
    ASSERT_EQ(table->getVisibleRows(), (Rows{0, 19}));
    guitest::PointerDriver pointer(*interface);
    // Under X the wheel arrives as buttons: 5 scrolls down and 4 up. One step moves the list by
    // 20, that is two rows, so down, down, up ends at 20 again.
    ASSERT_TRUE(pointer.wheel({100, 100}, 5));
    EXPECT_EQ(table->getVerticalScrollOffset(), 20);
    EXPECT_EQ(table->getVisibleRows(), (Rows{2, 21}));
    ASSERT_TRUE(pointer.wheel({100, 100}, 5));
    ASSERT_TRUE(pointer.wheel({100, 100}, 4));
    EXPECT_EQ(table->getVerticalScrollOffset(), 20);
    // Over the scroll bar itself as well; beside the table nothing moves.
    ASSERT_TRUE(pointer.wheel({300, 100}, 5));
    EXPECT_EQ(table->getVerticalScrollOffset(), 40);
    ASSERT_TRUE(pointer.wheel({400, 100}, 5));
    EXPECT_EQ(table->getVerticalScrollOffset(), 40);
    EXPECT_EQ(table->getVisibleRows(), (Rows{4, 23}));
}

}  // namespace
