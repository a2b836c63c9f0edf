#pragma once

#include <string>
#include <vector>

#include "gui3/controls/StringTableDataModel.h"

namespace gui3 {

// A plain list: one column, one string per row.
class StringList : public StringTableDataModel {
public:
    StringList() = default;
    explicit StringList(std::vector<std::string> strings);
    ~StringList() override;

    std::string getCell(unsigned int row, unsigned int column) const override;
    unsigned int getSize() const override;
    unsigned int getColumnCount() const override { return 1; }
    unsigned int getRowCount() const { return getSize(); }

    const std::vector<std::string>& getStrings() const { return strings; }
    // Fires ContentChanged on every call, also when nothing changed.
    void setStrings(const std::vector<std::string>& newStrings);
    // Out of range: nothing changes and nothing is fired.
    void setString(unsigned int index, std::string text);
    std::string getString(unsigned int index) const;
    // Fires ContentChanged on every call, also at the current size.
    void resize(unsigned int count);

private:
    std::vector<std::string> strings;
};

}  // namespace gui3
