/*
 * Wraps one text label, created once and shared with the row, so that a string set later appears
 * in the widget already on display.
 */
#include "gui3/controls/StringTableViewModelTextCell.h"

#include <utility>

#include "gui3/controls/Text.h"

namespace gui3 {

StringTableViewModel::TextCell::TextCell() : text(std::make_shared<Text>()) {
    text->setTextAlignment(0.f, 0.5f);
}

StringTableViewModel::TextCell::~TextCell() = default;

std::shared_ptr<Widget> StringTableViewModel::TextCell::getWidget() const { return text; }

void StringTableViewModel::TextCell::setData(std::string data) { text->setText(std::move(data)); }

}  // namespace gui3
