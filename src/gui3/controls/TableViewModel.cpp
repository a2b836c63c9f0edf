/*
 * Supplies the default behaviour of a table's model: unnamed columns, equal widths, evenly spaced
 * rows and hooks that do nothing. The setters store the new value before calling their hook, so an
 * override already sees the new state.
 */
#include "gui3/controls/TableViewModel.h"

#include <utility>

namespace gui3 {

TableViewModel::~TableViewModel() = default;

std::string TableViewModel::getColumnName(unsigned int) const { return {}; }

TableViewModel::ColumnSizeHint TableViewModel::getColumnSizeHint(unsigned int) const {
    // Four columns get 0.25 each.
    return {ColumnSizeHint::Relative, 1.f / static_cast<float>(getColumnCount())};
}

float TableViewModel::getRowYPosition(unsigned int row) const {
    // Row 0's height stands for all rows, so a model with varying heights has to override this. At
    // height 20, row 3 starts at 60.
    return getRowHeight(0) * static_cast<float>(row);
}

void TableViewModel::onHideRow(unsigned int) {}

void TableViewModel::onSelectRow(unsigned int) {}

void TableViewModel::onDeselectRow(unsigned int) {}

void TableViewModel::onParentChanged(Widget*) {}

void TableViewModel::onUpdateColumnSize(unsigned int) {}

void TableViewModel::setParentWidget(Widget* widget) {
    // Setting the same parent again does not call onParentChanged.
    if (widget == parentWidget) return;
    Widget* previous = std::exchange(parentWidget, widget);
    onParentChanged(previous);
}

void TableViewModel::setColumnSize(unsigned int column, float size) {
    // Columns skipped by the growth get size 0, the same answer getColumnSize gives beyond the
    // end.
    if (column >= columnSizes.size()) columnSizes.resize(static_cast<std::size_t>(column) + 1, 0.f);
    columnSizes[column] = size;
    onUpdateColumnSize(column);
}

float TableViewModel::getColumnSize(unsigned int column) const {
    return column < columnSizes.size() ? columnSizes[column] : 0.f;
}

CallbackManager<TableViewModel::Event>::Handle TableViewModel::addEventCallback(
    std::function<void(Event)> callback, int mask, int order) {
    return callbacks.addCallback(std::move(callback), mask, order);
}

void TableViewModel::fireEvent(Event event) { callbacks.fireCallback(event.type, event); }

}  // namespace gui3
