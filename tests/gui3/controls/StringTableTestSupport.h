#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui3/controls/StringTableDataModel.h"
#include "gui3/controls/StringTableViewModelRow.h"
#include "gui3/controls/Text.h"
#include "gui3/core/Gradient.h"

namespace tabletest {

// Row height 20, spacing 4/4/2, distinct focused and unfocused selection colours, a table
// margin of 5 and a 12 wide scroll bar stepping 20 per wheel notch without easing.
inline const char* const stringTableConfig = R"({"gui": {
    "models": {"table": {"string": {"rowHeight": 20,
        "columnSpacing": {"left": 4, "right": 4, "between": 2},
        "selection": {
            "focused": {"topColor": [10, 20, 30], "bottomColor": [40, 50, 60], "outlineColor": [1, 2, 3, 4],
                        "outlineThickness": 1.5},
            "unfocused": {"topColor": [90, 90, 90], "bottomColor": [80, 80, 80], "outlineColor": [7, 7, 7],
                          "outlineThickness": 0.5}}}}},
    "widgets": {"table": {"margin": 5, "scrollBar": {"size": 12, "speed": 1, "smooth": false}},
                "slider": {"handle": {"size": 10}, "scrolling": {"speed": 20, "animationSpeed": 10}}}}})";

inline const sf::Color focusedTop(10, 20, 30);
inline const sf::Color unfocusedTop(90, 90, 90);

using Row = gui3::StringTableViewModel::Row;

inline Row& asRow(gui3::Widget& widget) { return dynamic_cast<Row&>(widget); }

// The row's children: the selection background first (it sits behind), then the cells.
inline const gui3::Gradient& selectionOf(const Row& row) {
    return dynamic_cast<const gui3::Gradient&>(*row.getContainedWidgets().front());
}

inline std::vector<gui3::Text*> cellsOf(const Row& row) {
    std::vector<gui3::Text*> cells;
    for (gui3::Widget* child : row.getContainedWidgets()) {
        if (auto* text = dynamic_cast<gui3::Text*>(child)) cells.push_back(text);
    }
    return cells;
}

inline std::vector<std::string> textsOf(const Row& row) {
    std::vector<std::string> texts;
    for (gui3::Text* cell : cellsOf(row)) texts.push_back(cell->getText());
    return texts;
}

// A grid of "r<row>c<column>" texts that counts the cells read and fires on request.
class GridModel : public gui3::StringTableDataModel {
public:
    GridModel(unsigned int rows, unsigned int columns) : rows(rows), columns(columns) {}

    std::string getCell(unsigned int row, unsigned int column) const override {
        reads.push_back(row * 100 + column);
        return "r" + std::to_string(row) + "c" + std::to_string(column) + suffix;
    }
    unsigned int getSize() const override { return rows; }
    unsigned int getColumnCount() const override { return columns; }
    void fire(int type, unsigned int first = 0, unsigned int second = 0) { fireEvent({type, first, second}); }

    unsigned int rows;
    unsigned int columns;
    std::string suffix;
    mutable std::vector<unsigned int> reads;
};

}  // namespace tabletest
