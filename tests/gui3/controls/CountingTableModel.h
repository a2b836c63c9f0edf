/*
 * Supplies a table with rows of known size and keeps a record of how the table uses them. Calls
 * that build, hide, select or deselect a row go to a text log, and height and position lookups
 * raise a counter. Tests change the public fields or the heights, then call fire to tell the
 * table, since the changes themselves send no event.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui3/controls/TableViewModel.h"
#include "gui3/core/GuiTestSupport.h"

namespace tabletest {

// A view model of plain coloured rows that logs what the table asks of it. Rows have the
// given heights, then the default height, for any index.
class CountingTableModel : public gui3::TableViewModel {
public:
    explicit CountingTableModel(unsigned int rows = 0, float height = 10.f) : rows(rows), height(height) {}

    unsigned int getColumnCount() const override { return columns; }
    unsigned int getRowCount() const override { return rows; }
    ColumnSizeHint getColumnSizeHint(unsigned int column) const override {
        return column < hints.size() ? hints[column] : TableViewModel::getColumnSizeHint(column);
    }
    float getRowHeight(unsigned int row) const override {
        ++queries;
        return row < heights.size() ? heights[row] : height;
    }
    // Looks the position up in running sums. With heights {5, 7} and default height 10, tops is
    // {0, 5, 12}, so row 1 starts at 5 and row 3 at 12 + (3 - 2) * 10 = 22.
    float getRowYPosition(unsigned int row) const override {
        ++queries;
        if (row < heights.size()) return tops[row];
        return tops.back() + static_cast<float>(row - heights.size()) * height;
    }
    std::shared_ptr<gui3::Widget> generateRow(unsigned int row, bool selected) override {
        log.push_back((selected ? "generate selected " : "generate ") + std::to_string(row));
        auto widget = std::make_shared<guitest::ColorWidget>();
        built.push_back(widget);
        return widget;
    }
    void onHideRow(unsigned int row) override { log.push_back("hide " + std::to_string(row)); }
    void onSelectRow(unsigned int row) override { log.push_back("select " + std::to_string(row)); }
    void onDeselectRow(unsigned int row) override { log.push_back("deselect " + std::to_string(row)); }

    // Keeps tops one entry longer than heights; the last entry is where the default rows begin, so
    // it must exist even for an empty list.
    void setHeights(std::vector<float> newHeights) {
        heights = std::move(newHeights);
        tops.assign(1, 0.f);
        for (float h : heights) tops.push_back(tops.back() + h);
    }
    void fire(int type) { fireEvent({type, 0, 0}); }
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    unsigned int rows;
    unsigned int columns = 0;
    float height;
    std::vector<ColumnSizeHint> hints;
    std::vector<std::string> log;
    // Weak, so a test can see whether the table released a row without keeping it alive here.
    std::vector<std::weak_ptr<gui3::Widget>> built;
    mutable long long queries = 0;

private:
    std::vector<float> heights;
    std::vector<float> tops{0.f};
};

}  // namespace tabletest
