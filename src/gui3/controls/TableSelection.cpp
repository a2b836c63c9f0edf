/*
 * Keeps the set of selected rows and reports rows selected or deselected to the model. A left
 * press replaces the selection, or toggles one row while control is held.
 */
#include <set>
#include <utility>

#include "gui3/controls/Table.h"

namespace gui3 {

void Table::select(unsigned int row) {
    // In single mode the old selection goes even if the new row proves out of range.
    if (!multipleSelectionAllowed) deselect();
    if (!viewModel || row >= viewModel->getRowCount()) return;
    if (selectedRows.insert(row).second) viewModel->onSelectRow(row);
}

void Table::deselect() {
    // The set is emptied before the model is told, so a hook that changes the selection cannot
    // disturb the loop.
    const std::set<unsigned int> taken = std::move(selectedRows);
    selectedRows.clear();
    for (unsigned int row : taken) {
        if (viewModel) viewModel->onDeselectRow(row);
    }
}

void Table::deselect(unsigned int row) {
    if (!viewModel || row >= viewModel->getRowCount()) return;
    if (selectedRows.erase(row) != 0) viewModel->onDeselectRow(row);
}

void Table::setMultipleSelectionAllowed(bool allowed) {
    multipleSelectionAllowed = allowed;
    if (getSelectedRow() == -2) deselect();
}

void Table::updateSelectionSet() {
    const unsigned int count = viewModel ? viewModel->getRowCount() : 0;
    // Rows from count upwards leave without onDeselectRow; without a model, count is 0 and the set
    // empties.
    selectedRows.erase(selectedRows.lower_bound(count), selectedRows.end());
}

int Table::getSelectedRow() const {
    if (selectedRows.empty()) return -1;
    if (selectedRows.size() > 1) return -2;
    return static_cast<int>(*selectedRows.begin());
}

void Table::handleRowMouseEvent(unsigned int row, MouseEvent event) {
    if (event.type != MouseEvent::Press || event.button != MouseEvent::Left) return;
    if (!controlHeld) {
        deselect();
        select(row);
    } else if (isRowSelected(row)) {
        deselect(row);
    } else {
        select(row);
    }
}

}  // namespace gui3
