#pragma once

#include <memory>
#include <string>

#include "gui3/controls/StringTableViewModelCell.h"

namespace gui3 {

class Text;

// A cell showing its string in a text label, at the left and centred in height.
class StringTableViewModel::TextCell : public StringTableViewModel::Cell {
public:
    TextCell();
    ~TextCell() override;

    std::shared_ptr<Widget> getWidget() const override;
    void setData(std::string data) override;

private:
    std::shared_ptr<Text> text;
};

}  // namespace gui3
