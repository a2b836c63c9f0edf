/*
 * Serves a vector of strings as a table model with one column, answering reads outside it with an
 * empty string and reporting changes to the listeners once they are stored.
 */
#include "gui3/controls/StringList.h"

#include <utility>

namespace gui3 {

StringList::StringList(std::vector<std::string> strings) : strings(std::move(strings)) {}

StringList::~StringList() = default;

std::string StringList::getCell(unsigned int row, unsigned int column) const {
    return column == 0 ? getString(row) : std::string();
}

unsigned int StringList::getSize() const { return static_cast<unsigned int>(strings.size()); }

void StringList::setStrings(const std::vector<std::string>& newStrings) {
    // getStrings hands out this very vector; when it comes back, the copy is skipped but the event
    // still fires.
    if (&newStrings != &strings) strings = newStrings;
    fireEvent({Event::ContentChanged, 0, 0});
}

void StringList::setString(unsigned int index, std::string text) {
    if (index >= strings.size()) return;
    strings[index] = std::move(text);
    // The list's only column: the listener reloads exactly this cell.
    fireEvent({Event::CellChanged, index, 0});
}

std::string StringList::getString(unsigned int index) const {
    return index < strings.size() ? strings[index] : std::string();
}

void StringList::resize(unsigned int count) {
    // Rows gained are empty strings; a smaller count drops the last ones.
    strings.resize(count);
    fireEvent({Event::ContentChanged, 0, 0});
}

}  // namespace gui3
