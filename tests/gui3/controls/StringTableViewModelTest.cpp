/*
 * Checks the model that turns a data model's cells into table rows and keeps those rows up to
 * date. Data events reach the model, which reads the affected shown rows again and passes an event
 * of its own on to its listeners. Through the parent widget it gets the row height, the focus and
 * configuration changes. The fixture records the model's events as type, first and second, and
 * takeEvents empties the record between checks. The last test puts the model into a real table
 * instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui3/controls/StringList.h"
#include "gui3/controls/StringTableTestSupport.h"
#include "gui3/controls/StringTableViewModel.h"
#include "gui3/controls/Table.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using gui3::StringTableViewModel;
using tabletest::GridModel;
using Event = gui3::TableViewModel::Event;
using DataEvent = gui3::StringTableDataModel::Event;
using Strings = std::vector<std::string>;

class StringTableViewModelTest : public ::testing::Test {
protected:
    // The parent must be in a window, since the row height comes from the configuration found
    // there. The mask 0x7fffffff has all bits but the highest, so the types expected here, 1 to
    // 16, get through.
    void SetUp() override {
        gltest::pinLoadedDrivers();
        interface.getRootContainer().addWidget(parent);
        handle = model.addEventCallback(
            [this](Event e) {
                events.push_back({static_cast<unsigned int>(e.type), e.first, e.second});
            },
            0x7fffffff, 0);
    }
    std::vector<std::vector<unsigned int>> takeEvents() { return std::exchange(events, {}); }
    tabletest::Row& row(const std::shared_ptr<gui3::Widget>& widget) { return tabletest::asRow(*widget); }
    // A row reads its style from the window it is in, as the table's rows do.
    std::shared_ptr<gui3::Widget> inWindow(std::shared_ptr<gui3::Widget> widget) {
        interface.getRootContainer().addWidget(*widget);
        return widget;
    }

    guitest::TestApplication app{tabletest::stringTableConfig};
    gui3::Interface interface { &app };
    guitest::ColorWidget parent;
    StringTableViewModel model;
    std::vector<std::vector<unsigned int>> events;
    CallbackManager<Event>::ScopedHandle handle;
};

TEST_F(StringTableViewModelTest, WithoutDataModelOrParent) {
    EXPECT_EQ(model.getColumnCount(), 0u);
    EXPECT_EQ(model.getRowCount(), 0u);
    EXPECT_TRUE(tabletest::cellsOf(row(model.generateRow(0, false))).empty());
    // No parent, or a parent outside any window: every row at 0, for any index.
    EXPECT_EQ(model.getRowHeight(3), 0);
    EXPECT_EQ(model.getRowYPosition(1000000), 0);
    guitest::ColorWidget loose;
    // The model outlives this local widget, so it has to be given another parent before the test
    // ends.
    model.setParentWidget(&loose);
    EXPECT_EQ(model.getRowYPosition(7), 0);
    model.setParentWidget(&parent);
    EXPECT_EQ(model.getRowHeight(3), 20);
    EXPECT_EQ(model.getRowYPosition(1000000), 20000000);
    EXPECT_EQ(takeEvents(), (std::vector<std::vector<unsigned int>>{{16, 0, 0}, {16, 0, 0}}));
    model.setParentWidget(nullptr);
}

// Naming column 3 makes room for the ones before it, which read as empty. Clearing column 3 must
// leave B in column 1, and clearing fires the same event as naming, with the column as its second
// number.
TEST_F(StringTableViewModelTest, ColumnNamesDropTrailingEmptyOnes) {
    model.setColumnName(3, "C");
    EXPECT_EQ(model.getColumnName(0), "");
    EXPECT_EQ(model.getColumnName(3), "C");
    EXPECT_EQ(model.getColumnName(4), "");
    model.setColumnName(1, "B");
    model.setColumnName(3, "");
    EXPECT_EQ(model.getColumnName(1), "B");
    model.setColumnName(1, "");
    EXPECT_EQ(model.getColumnName(1), "");
    EXPECT_EQ(takeEvents(),
              (std::vector<std::vector<unsigned int>>{{8, 0, 3}, {8, 0, 1}, {8, 0, 3}, {8, 0, 1}}));
}

TEST_F(StringTableViewModelTest, DataEventsReloadOnlyShownRows) {
    auto data = std::make_shared<GridModel>(10, 2);
    model.setDataModel(data);
    model.setDataModel(data);  // the same model: nothing re-registered, nothing reloaded
    auto two = model.generateRow(2, false);
    auto five = model.generateRow(5, false);
    EXPECT_EQ(tabletest::textsOf(row(five)), (Strings{"r5c0", "r5c1"}));
    // Drop the reads and events of building the rows, so that just the reloads are counted below.
    data->reads.clear();
    takeEvents();

    data->suffix = "'";
    // Row 7 is not shown: listeners still hear of it as {1, 7, 7}, but no cell is read. For row 5
    // just the cell named is read, 5 * 100 + 1 = 501, so column 0 keeps its old text.
    data->fire(DataEvent::CellChanged, 7, 1);
    EXPECT_TRUE(data->reads.empty());
    data->fire(DataEvent::CellChanged, 5, 1);
    EXPECT_EQ(data->reads, std::vector<unsigned int>{501});
    EXPECT_EQ(tabletest::textsOf(row(five)), (Strings{"r5c0", "r5c1'"}));
    data->reads.clear();
    data->fire(DataEvent::ContentChanged);
    EXPECT_EQ(data->reads, (std::vector<unsigned int>{200, 201, 500, 501}));
    EXPECT_EQ(tabletest::textsOf(row(two)), (Strings{"r2c0'", "r2c1'"}));
    data->fire(DataEvent::ColumnCountChanged);
    // Four data events, four model events: a second registration by the repeated setDataModel
    // would have doubled them.
    EXPECT_EQ(takeEvents(),
              (std::vector<std::vector<unsigned int>>{{1, 7, 7}, {1, 5, 5}, {2, 0, 0}, {4, 0, 0}}));

    // A hidden row is no longer reloaded; without a data model the rows keep their texts.
    model.onHideRow(2);
    data->reads.clear();
    data->fire(DataEvent::ContentChanged);
    EXPECT_EQ(data->reads, (std::vector<unsigned int>{500, 501}));
    model.setDataModel(nullptr);
    data->fire(DataEvent::ContentChanged);
    // The one event is from the ContentChanged fired while the data model was still set; detaching
    // fires none, and the last fire no longer reaches the model.
    EXPECT_TRUE(takeEvents().size() == 1u);
    EXPECT_EQ(tabletest::textsOf(row(five)), (Strings{"r5c0'", "r5c1'"}));
}

TEST_F(StringTableViewModelTest, StringListEditsRefreshEveryShownRow) {
    auto list = std::make_shared<gui3::StringList>(Strings{"a", "b", "c", "d"});
    model.setDataModel(list);
    auto three = model.generateRow(3, false);
    // The list names row 3 as first and column 0 as second; swapped, the shown row would not be
    // refreshed.
    list->setString(3, "D");
    EXPECT_EQ(tabletest::textsOf(row(three)), Strings{"D"});
    // Row 3 is now past the end, and reading there gives empty text, so the row still held is
    // blanked rather than left with D.
    list->resize(2);
    EXPECT_EQ(tabletest::textsOf(row(three)), Strings{""});
}

TEST_F(StringTableViewModelTest, SelectionAndFadesFollowTheParentsFocus) {
    model.setDataModel(std::make_shared<GridModel>(10, 1));
    auto before = inWindow(model.generateRow(1, true));
    EXPECT_TRUE(tabletest::selectionOf(row(before)).isVisible());
    EXPECT_EQ(tabletest::selectionOf(row(before)).getFirstColor(), tabletest::focusedTop)
        << "no parent, no fade";
    // Setting a parent restyles rows already handed out: the parent has no focus, so the colours
    // turn from focused to unfocused.
    model.setParentWidget(&parent);
    const auto& selection = tabletest::selectionOf(row(before));
    EXPECT_EQ(selection.getFirstColor(), tabletest::unfocusedTop);
    EXPECT_EQ(selection.getSecondColor(), sf::Color(80, 80, 80));
    EXPECT_EQ(selection.getOutlineThickness(), 0.5f);

    parent.acquireFocus();
    ASSERT_TRUE(parent.isFocused());
    EXPECT_EQ(selection.getFirstColor(), tabletest::focusedTop);
    EXPECT_EQ(selection.getSecondColor(), sf::Color(40, 50, 60));
    EXPECT_EQ(selection.getOutlineColor(), sf::Color(1, 2, 3, 4));
    EXPECT_EQ(selection.getOutlineThickness(), 1.5f);
    parent.dropFocus();
    EXPECT_EQ(selection.getFirstColor(), tabletest::unfocusedTop);
    auto after = inWindow(model.generateRow(2, false));
    EXPECT_EQ(tabletest::selectionOf(row(after)).getFirstColor(), tabletest::unfocusedTop);
    EXPECT_FALSE(tabletest::selectionOf(row(after)).isVisible());

    model.onSelectRow(2);
    model.onSelectRow(9);  // not shown: nothing to change
    EXPECT_TRUE(tabletest::selectionOf(row(after)).isVisible());
    model.onDeselectRow(1);
    EXPECT_FALSE(selection.isVisible());
    // The parent state callback goes with the parent.
    model.setParentWidget(nullptr);
    parent.acquireFocus();
    EXPECT_EQ(selection.getFirstColor(), tabletest::focusedTop);
}

TEST_F(StringTableViewModelTest, ApplicationChangeOfTheParentAsksForLayout) {
    model.setParentWidget(&parent);
    // Drop the layout event of setting the parent; the three calls below may add two in total.
    takeEvents();
    parent.fireStateEvent(gui3::StateEvent::ConfigChanged);
    parent.fireStateEvent(gui3::StateEvent::Moved);
    model.updateConfig();
    EXPECT_EQ(takeEvents(), (std::vector<std::vector<unsigned int>>{{16, 0, 0}, {16, 0, 0}}));
    model.setParentWidget(nullptr);
}

// A table that let the model go without hiding its rows leaves them in the model; shown again,
// the model must fill the rows it hands out, not the stale ones.
TEST_F(StringTableViewModelTest, ModelDetachedAndAttachedAgainShowsItsTexts) {
    auto table = std::make_shared<gui3::Table>();
    interface.getRootContainer().add(table);
    table->setSize(300, 200);
    auto shared = std::make_shared<StringTableViewModel>();
    shared->setDataModel(std::make_shared<gui3::StringList>(Strings{"alpha", "beta", "gamma"}));
    table->setViewModel(shared);
    table->setMultipleSelectionAllowed(true);
    table->select(1);
    // Three rows of 20 fit in the height of 200, so all are shown, and the end 3 is exclusive.
    ASSERT_EQ(table->getVisibleRows(), (gui3::Table::Range<unsigned int>{0, 3}));
    table->setViewModel(nullptr);
    EXPECT_EQ(shared->getParentWidget(), nullptr);
    table->setViewModel(shared);
    table->select(1);
    std::vector<Strings> shown;
    bool selected = false;
    for (gui3::Widget* child : table->getListPanel().getContainedWidgets()) {
        const auto& r = tabletest::asRow(*child);
        shown.push_back(tabletest::textsOf(r));
        if (shown.back() == Strings{"beta"}) selected = tabletest::selectionOf(r).isVisible();
    }
    // The order of the panel's children is not what is tested, so sort before comparing.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<Strings>{{"alpha"}, {"beta"}, {"gamma"}}));
    EXPECT_TRUE(selected);
}

}  // namespace
