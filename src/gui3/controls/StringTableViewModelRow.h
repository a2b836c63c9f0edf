#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui3/controls/StringTableViewModel.h"
#include "gui3/controls/StringTableViewModelCell.h"
#include "gui3/core/Container.h"
#include "gui3/core/Gradient.h"

namespace gui3 {

// The widget of one string table row: one cell per column side by side, their widths scaled
// to fit with the configured spacing, over a selection background that follows a focused or
// an unfocused style.
class StringTableViewModel::Row : public Container {
public:
    struct Column {
        std::unique_ptr<Cell> cell;
        // The width the table gave the column, before scaling.
        float size = 0.f;
    };

    explicit Row(StringTableViewModel* viewModel);
    ~Row() override;

    // New columns get their cells from the view model; no layout is done here.
    void setColumnCount(unsigned int count);
    void setColumnText(unsigned int column, std::string text);
    void setColumnSize(unsigned int column, float size);
    void setSelected(bool selected);
    void setFaded(bool value);
    void updateConfig();

    // 0 for a row without width, where the spacing cannot be scaled.
    float getScaleFactor() const;
    void updateColumns();
    void updateGradients();

private:
    StringTableViewModel* viewModel;
    std::vector<Column> columns;
    bool faded = false;
    Gradient selectionBackground;
};

}  // namespace gui3
