/*
 * Checks what the view model base class does by itself, with no table attached: it stores column
 * sizes, offers defaults for hints, names and row positions, remembers its parent widget and
 * passes events to callbacks. A minimal subclass fills in the required methods and records the
 * hooks the base calls, so the tests can compare both the stored values and the notifications.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui3/controls/TableViewModel.h"
#include "gui3/core/Widget.h"

namespace {

using gui3::TableViewModel;

// Only the pure slots, plus a record of the hooks the base calls.
class BareModel : public TableViewModel {
public:
    unsigned int getColumnCount() const override { return columns; }
    unsigned int getRowCount() const override { return 3; }
    // Row 0 differs from the others so that a row position shows whose height was used.
    float getRowHeight(unsigned int row) const override { return row == 0 ? 7.f : 100.f; }
    std::shared_ptr<gui3::Widget> generateRow(unsigned int, bool) override { return nullptr; }
    void onUpdateColumnSize(unsigned int column) override { updated.push_back(column); }
    void onParentChanged(gui3::Widget* previous) override { previousParents.push_back(previous); }
    void fire(Event event) { fireEvent(event); }

    unsigned int columns = 4;
    std::vector<unsigned int> updated;
    std::vector<gui3::Widget*> previousParents;
};

TEST(TableViewModelTest, ColumnSizesGrowFromTheColumnSet) {
    BareModel model;
    EXPECT_EQ(model.getColumnSize(0), 0);
    // Storing a size for column 5 first must leave columns 0 to 4, and the ones after it, readable
    // as 0.
    model.setColumnSize(5, 40);
    EXPECT_EQ(model.updated, std::vector<unsigned int>{5});
    for (unsigned int c = 0; c < 5; ++c) EXPECT_EQ(model.getColumnSize(c), 0) << c;
    EXPECT_EQ(model.getColumnSize(5), 40);
    EXPECT_EQ(model.getColumnSize(6), 0);
    model.setColumnSize(5, 40);  // unchanged, still reported
    model.setColumnSize(2, 8);
    EXPECT_EQ(model.updated, (std::vector<unsigned int>{5, 5, 2}));
    EXPECT_EQ(model.getColumnSize(2), 8);
    EXPECT_EQ(model.getColumnSize(5), 40);
}

TEST(TableViewModelTest, BaseDefaults) {
    BareModel model;
    for (unsigned int c = 0; c < 4; ++c) {
        const auto hint = model.getColumnSizeHint(c);
        EXPECT_EQ(hint.type, TableViewModel::ColumnSizeHint::Relative);
        // The default shares the width equally: 1 / 4 columns = 0.25.
        EXPECT_EQ(hint.value, 0.25f);
        EXPECT_EQ(model.getColumnName(c), "");
    }
    // Every row as high as row 0, also beyond the row count.
    EXPECT_EQ(model.getRowYPosition(0), 0);
    // 2 * 7 = 14; adding up the real heights would give 107.
    EXPECT_EQ(model.getRowYPosition(2), 14);
    EXPECT_EQ(model.getRowYPosition(1000), 7000);
    // Row 99 does not exist. The default hooks must accept it and do nothing that needs the row.
    model.onHideRow(99);
    model.onSelectRow(99);
    model.onDeselectRow(99);
}

TEST(TableViewModelTest, ParentChangesAndEvents) {
    BareModel model;
    gui3::Widget first;
    model.setParentWidget(&first);
    model.setParentWidget(&first);
    model.setParentWidget(nullptr);
    // The hook gets the parent that was replaced. Setting the same widget a second time is no
    // change, so two entries remain from three calls.
    EXPECT_EQ(model.previousParents, (std::vector<gui3::Widget*>{nullptr, &first}));
    EXPECT_EQ(model.getParentWidget(), nullptr);

    std::vector<int> seen;
    // The callback packs type and second into one number: 8 * 100 + 3 = 803 and 16 * 100 + 0 =
    // 1600. The mask names two event types, so the RowChanged event fired between them leaves no
    // entry.
    auto handle = model.addEventCallback(
        [&](TableViewModel::Event e) { seen.push_back(e.type * 100 + e.second); },
        TableViewModel::Event::ColumnNameChanged | TableViewModel::Event::LayoutChanged, 0);
    model.fire({TableViewModel::Event::ColumnNameChanged, 0, 3});
    model.fire({TableViewModel::Event::RowChanged, 1, 1});
    model.fire({TableViewModel::Event::LayoutChanged, 0, 0});
    EXPECT_EQ(seen, (std::vector<int>{803, 1600}));
    handle.remove();
    model.fire({TableViewModel::Event::LayoutChanged, 0, 0});
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
