/*
 * Builds row widgets on demand from a string data model and keeps them in a map by row index,
 * through which later changes find them. Data events first refresh the texts of the rows in the
 * map and then go on as events of this model, while focus changes of the parent switch the fading.
 * Work on a row that is not in the map does nothing, since generateRow loads the whole row when it
 * is needed.
 */
#include "gui3/controls/StringTableViewModel.h"

#include <utility>

#include "cfg/Config.h"
#include "gui3/controls/StringTableViewModelRow.h"
#include "gui3/controls/StringTableViewModelTextCell.h"
#include "gui3/core/Application.h"
#include "gui3/core/Widget.h"

namespace gui3 {

namespace {

constexpr int everyEvent = 0x7fffffff;

}  // namespace

StringTableViewModel::StringTableViewModel() = default;

StringTableViewModel::~StringTableViewModel() = default;

unsigned int StringTableViewModel::getColumnCount() const {
    return dataModel ? dataModel->getColumnCount() : 0;
}

unsigned int StringTableViewModel::getRowCount() const { return dataModel ? dataModel->getSize() : 0; }

std::string StringTableViewModel::getColumnName(unsigned int column) const {
    return column < columnNames.size() ? columnNames[column] : std::string();
}

float StringTableViewModel::getRowYPosition(unsigned int row) const {
    // Rows share one height, so row 3 at height 20 starts at 60. An override of getRowHeight with
    // varying heights needs its own positions too.
    return getRowHeight(0) * static_cast<float>(row);
}

float StringTableViewModel::getRowHeight(unsigned int) const {
    static const cfg::PrimitiveType<cfg::detail::FloatKey, false> key("gui.models.table.string.rowHeight");
    const Widget* parent = getParentWidget();
    const Application* application = parent != nullptr ? parent->getParentApplication() : nullptr;
    // Without a parent inside an application there is no configuration to read, and rows have no
    // height.
    return application != nullptr ? static_cast<float>(application->getConfig().getCachedValue(key)) : 0.f;
}

std::shared_ptr<Widget> StringTableViewModel::generateRow(unsigned int row, bool selected) {
    auto widget = std::make_shared<Row>(this);
    // An entry left from a table that dropped this model without hiding its rows is stale:
    // the new row takes its place, so that the row returned is the one filled below.
    rows[row] = widget;
    // The count comes before the sizes and texts, since the row ignores columns it does not have.
    // Texts, selection and fading find the row through the map, so it had to be entered first.
    widget->setColumnCount(getColumnCount());
    for (unsigned int c = 0; c < getColumnCount(); ++c) {
        widget->setColumnSize(c, getColumnSize(c));
    }
    for (unsigned int c = 0; c < getColumnCount(); ++c) {
        updateCellData(row, c);
    }
    if (selected) onSelectRow(row);
    updateRowFade(row);
    return widget;
}

// Only this model's share of the widget is dropped here; the table releases its own.
void StringTableViewModel::onHideRow(unsigned int row) { rows.erase(row); }

void StringTableViewModel::onSelectRow(unsigned int row) {
    if (Row* shown = findRow(row)) shown->setSelected(true);
}

void StringTableViewModel::onDeselectRow(unsigned int row) {
    if (Row* shown = findRow(row)) shown->setSelected(false);
}

void StringTableViewModel::onParentChanged(Widget*) {
    // The previous parent's subscription ends before a new one starts, so that only the current
    // parent's focus and configuration count.
    parentStateHandle.remove();
    if (Widget* parent = getParentWidget()) {
        parentStateHandle = parent->addStateCallback(
            [this](StateEvent event) { handleParentStateEvent(event); }, everyEvent, 0);
    }
    updateAllRowFades();
    // Row height is read through the parent, so a new parent may mean a new layout.
    fire(Event::LayoutChanged, 0, 0);
}

void StringTableViewModel::onUpdateColumnSize(unsigned int column) {
    for (const auto& [index, row] : rows) {
        if (row) row->setColumnSize(column, getColumnSize(column));
    }
}

std::unique_ptr<StringTableViewModel::Cell> StringTableViewModel::generateCell(unsigned int) {
    return std::make_unique<TextCell>();
}

void StringTableViewModel::setDataModel(std::shared_ptr<StringTableDataModel> model) {
    if (model == dataModel) return;
    // The old model may live on elsewhere; with its callbacks still in place it would go on
    // changing these rows.
    cellHandle.remove();
    contentHandle.remove();
    columnCountHandle.remove();
    dataModel = std::move(model);
    if (dataModel) {
        cellHandle = dataModel->addEventCallback(
            [this](StringTableDataModel::Event event) {
                // first is the row and second the column; RowChanged then carries the row in both
                // places.
                updateCellData(event.first, event.second);
                fire(Event::RowChanged, event.first, event.first);
            },
            StringTableDataModel::Event::CellChanged, 0);
        contentHandle = dataModel->addEventCallback(
            [this](StringTableDataModel::Event) {
                updateTableData();
                // Fired after the loop over the rows has ended, because the table may answer by
                // hiding rows, which erases them from the map.
                fire(Event::ContentChanged, 0, 0);
            },
            StringTableDataModel::Event::ContentChanged, 0);
        columnCountHandle = dataModel->addEventCallback(
            [this](StringTableDataModel::Event) {
                updateColumnCount();
                fire(Event::ColumnCountChanged, 0, 0);
            },
            StringTableDataModel::Event::ColumnCountChanged, 0);
    }
    updateColumnCount();
}

void StringTableViewModel::setColumnName(unsigned int column, std::string name) {
    // Naming column 2 when only column 0 is named leaves an empty name at 1; clearing column 2
    // later trims the list back to one name.
    if (columnNames.size() <= column) columnNames.resize(static_cast<std::size_t>(column) + 1);
    columnNames[column] = std::move(name);
    while (!columnNames.empty() && columnNames.back().empty()) {
        columnNames.pop_back();
    }
    fire(Event::ColumnNameChanged, 0, column);
}

void StringTableViewModel::updateConfig() { fire(Event::LayoutChanged, 0, 0); }

void StringTableViewModel::updateCellData(unsigned int row, unsigned int column) {
    Row* shown = findRow(row);
    if (shown != nullptr && dataModel) shown->setColumnText(column, dataModel->getCell(row, column));
}

void StringTableViewModel::updateRowData(unsigned int row) {
    for (unsigned int c = 0; c < getColumnCount(); ++c) {
        updateCellData(row, c);
    }
}

void StringTableViewModel::updateTableData() {
    for (const auto& [index, row] : rows) {
        updateRowData(index);
    }
}

void StringTableViewModel::updateColumnCount() {
    onUpdateColumnSize(0);
    updateTableData();
}

void StringTableViewModel::updateRowFade(unsigned int row) {
    if (Row* shown = findRow(row)) shown->setFaded(isFaded());
}

void StringTableViewModel::updateAllRowFades() {
    const bool faded = isFaded();
    for (const auto& [index, row] : rows) {
        if (row) row->setFaded(faded);
    }
}

void StringTableViewModel::handleParentStateEvent(StateEvent event) {
    switch (event.type) {
        case StateEvent::FocusGained:
        case StateEvent::FocusLost:
            updateAllRowFades();
            break;
        case StateEvent::ConfigChanged:
            // The configured row height may have changed.
            fire(Event::LayoutChanged, 0, 0);
            break;
        default:
            break;
    }
}

StringTableViewModel::Row* StringTableViewModel::findRow(unsigned int row) const {
    const auto found = rows.find(row);
    return found != rows.end() ? found->second.get() : nullptr;
}

bool StringTableViewModel::isFaded() const {
    const Widget* parent = getParentWidget();
    // A model without a parent counts as not faded.
    return parent != nullptr && !parent->isFocused();
}

}  // namespace gui3
