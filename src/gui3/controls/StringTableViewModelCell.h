#pragma once

#include <memory>
#include <string>

#include "gui3/controls/StringTableViewModel.h"

namespace gui3 {

// One cell of a string table row: the widget the row shows, and the text it gets.
class StringTableViewModel::Cell {
public:
    Cell() = default;
    virtual ~Cell() = default;

    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    virtual std::shared_ptr<Widget> getWidget() const = 0;
    virtual void setData(std::string text) = 0;
};

}  // namespace gui3
