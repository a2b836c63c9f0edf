/*
 * Checks how a table turns row clicks, the Control key and direct select calls into a set of
 * selected rows, and which notifications its model receives for that. The fixture feeds hand-made
 * events straight into a table without a window; the window test at the end repeats the Control
 * behaviour with events that pass through the X server. The counting model writes a log, and
 * taking the log also empties it, so a comparison sees just the entries since the previous take.
 * The table keeps its selection and the state of the Control key between calls, which makes the
 * order of the steps within a test part of the test.
 */
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui3/controls/CountingTableModel.h"
#include "gui3/controls/StringTableTestSupport.h"
#include "gui3/controls/Table.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using gui3::Table;
using tabletest::CountingTableModel;
using Log = std::vector<std::string>;
using Selection = std::set<unsigned int>;

// Only the type and the button are set. The row is handed to handleRowMouseEvent separately, so no
// position is needed.
gui3::MouseEvent press(gui3::MouseEvent::Button button = gui3::MouseEvent::Left) {
    gui3::MouseEvent event;
    event.type = gui3::MouseEvent::Press;
    event.button = button;
    return event;
}

gui3::KeyEvent key(gui3::KeyEvent::Type type, sf::Keyboard::Key code) {
    gui3::KeyEvent event;
    event.type = type;
    event.key = gui3::Key::fromSFML(code);
    return event;
}

class TableSelectionTest : public ::testing::Test {
public:
    void SetUp() override { table.setViewModel(model); }
    void click(unsigned int row) { table.handleRowMouseEvent(row, press()); }
    // The table remembers Control from the key events. The press must therefore come before the
    // click, and the release after it, or later plain clicks would count as control-clicks too.
    void controlClick(unsigned int row) {
        table.fireKeyboardEvent(key(gui3::KeyEvent::Press, sf::Keyboard::RControl));
        click(row);
        table.fireKeyboardEvent(key(gui3::KeyEvent::Release, sf::Keyboard::RControl));
    }

    // Ten rows make 0 to 9 the valid indices; the steps below use 12 and 10 as rows past the end.
    std::shared_ptr<CountingTableModel> model = std::make_shared<CountingTableModel>(10, 10.f);
    Table table;
};

// The steps form one running sequence: each starts from the selection its predecessor left, so
// inserting or moving one changes what the following ones must expect. In single mode a
// control-click toggles the selected row off or replaces it. A plain click first deselects what is
// selected, in ascending order, even the clicked row itself: with 3, 5 and 7 selected, clicking 5
// logs three deselects and then select 5.
TEST_F(TableSelectionTest, ClicksAndTheirNotifications) {
    const struct {
        const char* name;
        std::function<void(TableSelectionTest&)> act;
        Selection selection;
        Log log;
    } steps[] = {
        {"click 3", [](auto& t) { t.click(3); }, {3}, {"select 3"}},
        {"click 5", [](auto& t) { t.click(5); }, {5}, {"deselect 3", "select 5"}},
        {"control-click the selected row", [](auto& t) { t.controlClick(5); }, {}, {"deselect 5"}},
        {"click 3 again", [](auto& t) { t.click(3); }, {3}, {"select 3"}},
        {"control-click 7 replaces it", [](auto& t) { t.controlClick(7); }, {7}, {"deselect 3", "select 7"}},
        {"the only selected row again", [](auto& t) { t.click(7); }, {7}, {"deselect 7", "select 7"}},
        {"right press and release count for nothing",
         [](auto& t) {
             // Both calls aim at row 2, while row 7 must stay selected. The second event is a
             // left-button one, so its type alone makes it ineffective.
             t.table.handleRowMouseEvent(2, press(gui3::MouseEvent::Right));
             auto release = press();
             release.type = gui3::MouseEvent::Release;
             t.table.handleRowMouseEvent(2, release);
         },
         {7},
         {}},
        {"multiple", [](auto& t) { t.table.setMultipleSelectionAllowed(true); }, {7}, {}},
        {"control-click 3 and 5",
         [](auto& t) {
             // Row 7 is still selected from before, so the two clicks add to it and give 3, 5 and
             // 7.
             t.controlClick(3);
             t.controlClick(5);
         },
         {3, 5, 7},
         {"select 3", "select 5"}},
        {"plain click 5",
         [](auto& t) { t.click(5); },
         {5},
         {"deselect 3", "deselect 5", "deselect 7", "select 5"}},
        {"control-click beyond the rows", [](auto& t) { t.controlClick(12); }, {5}, {}},
        {"select 2", [](auto& t) { t.table.select(2); }, {2, 5}, {"select 2"}},
        {"select 2 again", [](auto& t) { t.table.select(2); }, {2, 5}, {}},
        {"single again drops both",
         [](auto& t) { t.table.setMultipleSelectionAllowed(false); },
         {},
         {"deselect 2", "deselect 5"}},
        {"select 4", [](auto& t) { t.table.select(4); }, {4}, {"select 4"}},
        {"switching with one row keeps it",
         [](auto& t) { t.table.setMultipleSelectionAllowed(true); },
         {4},
         {}},
        {"deselect a row not selected", [](auto& t) { t.table.deselect(6); }, {4}, {}},
        {"select past the end without multiple",
         [](auto& t) {
             // Row 10 is one past the last. The two calls together end with an empty selection and
             // a single deselect 4; no select 10 is logged.
             t.table.setMultipleSelectionAllowed(false);
             t.table.select(10);
         },
         {},
         {"deselect 4"}},
    };
    // Drops whatever SetUp caused, so that the first step is compared with its own entries.
    model->takeLog();
    for (const auto& step : steps) {
        step.act(*this);
        EXPECT_EQ(table.getSelectedRows(), step.selection) << step.name;
        EXPECT_EQ(model->takeLog(), step.log) << step.name;
    }
}

// The summary is one number: -1 for no selected row, the row itself for exactly one, and -2 for
// several.
TEST_F(TableSelectionTest, SelectedRowSummary) {
    table.setMultipleSelectionAllowed(true);
    EXPECT_EQ(table.getSelectedRow(), -1);
    table.select(5);
    EXPECT_EQ(table.getSelectedRow(), 5);
    table.select(3);
    table.select(7);
    EXPECT_EQ(table.getSelectedRow(), -2);
    // The model is told after the set is already empty.
    struct Watcher : CountingTableModel {
        explicit Watcher(const Table& table) : CountingTableModel(10), table(table) {}
        void onDeselectRow(unsigned int) override { sizes.push_back(table.getSelectedRows().size()); }
        const Table& table;
        std::vector<std::size_t> sizes;
    };
    auto watcher = std::make_shared<Watcher>(table);
    // The selection survives the change of model: rows 3, 5 and 7 also exist in the new one, which
    // has ten rows as well.
    table.setViewModel(watcher);
    table.deselect();
    // One call came for each of the three rows, and each saw size 0, not a count falling from 2 to
    // 0.
    EXPECT_EQ(watcher->sizes, (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_EQ(table.getSelectedRow(), -1);
    EXPECT_TRUE(table.isMultipleSelectionAllowed());
}

// Control goes down once and must stay down through the release of another key and through a text
// event that carries the Control code. In single mode the click on 2 still replaces 1; after the
// switch to multiple, the click on 3 extends to 2 and 3.
TEST_F(TableSelectionTest, OtherKeysLeaveControlAlone) {
    table.fireKeyboardEvent(key(gui3::KeyEvent::Press, sf::Keyboard::LControl));
    table.fireKeyboardEvent(key(gui3::KeyEvent::Release, sf::Keyboard::LShift));
    table.fireKeyboardEvent(key(gui3::KeyEvent::Text, sf::Keyboard::LControl));
    click(1);
    click(2);
    table.setMultipleSelectionAllowed(true);
    click(3);
    EXPECT_EQ(table.getSelectedRows(), (Selection{2, 3}));
    table.fireKeyboardEvent(key(gui3::KeyEvent::Release, sf::Keyboard::LControl));
    click(4);
    EXPECT_EQ(table.getSelectedRows(), Selection{4});
}

// Clicks on the rows and the Control key come from the window as real X events.
TEST(TableSelectionWindowTest, ControlFromTheKeyboardExtendsTheSelection) {
    guitest::TestApplication app{tabletest::stringTableConfig};
    gui3::Interface* interface = app.open();
    gltest::pinLoadedDrivers();
    ASSERT_NE(interface, nullptr);
    interface->process();
    auto table = std::make_shared<Table>();
    auto model = std::make_shared<CountingTableModel>(50, 10.f);
    table->setRect(10, 10, 300, 200);
    interface->getRootContainer().add(table);
    table->setViewModel(model);
    table->setMultipleSelectionAllowed(true);
    guitest::PointerDriver pointer(*interface);
    // The list starts at 15: row r covers 15 + 10 r to 25 + 10 r.
    ASSERT_TRUE(pointer.click({100, 40}));
    EXPECT_EQ(table->getSelectedRows(), Selection{2});
    // The click has to focus the table as well, since the Control events that follow must reach
    // it.
    ASSERT_TRUE(table->isFocused());
    pointer.getPoster().key(true, XK_Control_L);
    ASSERT_TRUE(pointer.click({100, 60}));
    EXPECT_EQ(table->getSelectedRows(), (Selection{2, 4}));
    // Row 2 is already selected, so the control-click takes it out and leaves row 4.
    ASSERT_TRUE(pointer.click({100, 40}));
    EXPECT_EQ(table->getSelectedRows(), Selection{4});
    // An X key event carries the modifier state from just before it, so the release of Control
    // still has the Control bit set, while the press above has none.
    pointer.getPoster().key(false, XK_Control_L, 4 /* ControlMask */);
    ASSERT_TRUE(pointer.click({100, 80}));
    EXPECT_EQ(table->getSelectedRows(), Selection{6});
}

}  // namespace
