/*
 * Shows just the rows of a view model that fall inside the list panel and swaps row widgets as the
 * scroll bar moves. Size, configuration, scroll and layout events end in updateVisibleRows, which
 * compares the previous row range with the new one, asks the model for rows that come in and gives
 * back those that leave. A resize runs in a fixed order, panel first, then column widths, scroll
 * bounds and rows, because the later steps read the panel's new size.
 */
#include "gui3/controls/Table.h"

#include <algorithm>
#include <utility>

#include "cfg/Config.h"
#include "gui3/core/FloatSetting.h"

namespace gui3 {

namespace {

constexpr int everyEvent = 0x7fffffff;

}  // namespace

Table::Table() : background(this) {
    addStateCallback([this](StateEvent event) { handleStateEvent(event); }, everyEvent, 0);
    // ValueChanged is enough: dragging, wheel steps and easing all report a moved value through
    // it.
    scrollBar.addEventCallback([this](Slider::Event) { updateVisibleRows(); }, Slider::ValueChanged, 0);
    addKeyboardCallback([this](KeyEvent event) { trackControlKey(event); },
                        KeyEvent::Press | KeyEvent::Release, 0);
    background.setZPosition(-1);
    // Wheel events of the list panel scroll the bar too.
    scrollBar.linkWithWidget(listPanel, -50);
    scrollBar.setDirection(Slider::Vertical);
    addWidget(background);
    addWidget(listPanel);
    addWidget(scrollBar);
}

Table::~Table() {
    rowWidgets.clear();
    detachViewModel();
    // The members leave the table before they are destroyed, so that nothing they do on the
    // way out reaches a table that is half gone.
    clearWidgets();
}

void Table::detachViewModel() {
    // Unsubscribed first, since a model may fire on losing its parent. The parent is cleared only
    // if it is still this table: another table may have taken the model over.
    viewModelHandle.remove();
    if (viewModel && viewModel->getParentWidget() == this) viewModel->setParentWidget(nullptr);
}

void Table::setViewModel(std::shared_ptr<TableViewModel> model) {
    if (model == viewModel) return;
    dropAllRowWidgets();
    detachViewModel();
    viewModel = std::move(model);
    if (viewModel) {
        // The parent is set before subscribing, so that what the model fires on the change does
        // not start a layout here halfway; the calls below do it.
        viewModel->setParentWidget(this);
        viewModelHandle = viewModel->addEventCallback(
            [this](TableViewModel::Event event) { handleModelEvent(event); }, everyEvent, 0);
    }
    // Comes before the rows are shown, since showRow asks whether each is selected.
    updateSelectionSet();
    if (viewModel) updateColumnSizes();
    // The previous list's bounds would otherwise hold a stale offset until the next layout.
    updateScrollbarBounds();
    updateVisibleRows();
}

void Table::dropAllRowWidgets() {
    for (auto& [row, record] : rowWidgets) {
        listPanel.remove(*record.widget);
        record.widget->setVisible(false);
    }
    rowWidgets.clear();
    // An empty range makes the next updateVisibleRows build every row anew.
    visibleRows = {0, 0};
}

void Table::updateColumnSizes() {
    if (!viewModel) return;
    // Absolute columns take their share first and relative ones divide the rest: in a panel of 300
    // with an absolute 100, hints of 0.25 and 0.75 get 50 and 150.
    float available = listPanel.getSize().x;
    for (unsigned int i = 0; i < viewModel->getColumnCount(); ++i) {
        const TableViewModel::ColumnSizeHint hint = viewModel->getColumnSizeHint(i);
        if (hint.type == TableViewModel::ColumnSizeHint::Absolute) available -= hint.value;
    }
    // Written as a negation so that NaN also becomes 0.
    if (!(available >= 0)) available = 0;
    for (unsigned int j = 0; j < viewModel->getColumnCount(); ++j) {
        const TableViewModel::ColumnSizeHint hint = viewModel->getColumnSizeHint(j);
        float size = 0;
        if (hint.type == TableViewModel::ColumnSizeHint::Absolute) {
            size = hint.value;
        } else if (hint.type == TableViewModel::ColumnSizeHint::Relative) {
            size = hint.value * available;
        }
        viewModel->setColumnSize(j, size);
    }
}

void Table::handleModelEvent(TableViewModel::Event event) {
    switch (event.type) {
        case TableViewModel::Event::ContentChanged:
            updateSelectionSet();
            [[fallthrough]];
        case TableViewModel::Event::LayoutChanged:
            updateScrollbarBounds();
            updateVisibleRows();
            break;
        default:
            break;
    }
}

void Table::updatePanelSize() {
    static const FloatKey marginKey("gui.widgets.table.margin");
    static const FloatKey scrollBarSizeKey("gui.widgets.table.scrollBar.size");
    // Hidden parts take no room. At 200 by 100 with margin 2 and bar size 10, the list starts at
    // 2, is 188 by 96 and ends where the bar begins, at 190.
    const float m = background.isVisible() ? readFloat(config(), marginKey) : 0.f;
    const float s = scrollBar.isVisible() ? readFloat(config(), scrollBarSizeKey) : 0.f;
    const sf::Vector2f size = getSize();
    listPanel.setRect(m, m, size.x - m - s, size.y - 2 * m);
    scrollBar.setRect(size.x - s, 0, s, size.y);
    if (viewModel) updateColumnSizes();
    updateScrollbarBounds();
    updateVisibleRows();
}

void Table::updateConfig() {
    static const FloatKey speedKey("gui.widgets.table.scrollBar.speed");
    static const cfg::PrimitiveType<cfg::detail::BoolKey, false> smoothKey(
        "gui.widgets.table.scrollBar.smooth");
    scrollBar.setScrollSpeed(readFloat(config(), speedKey));
    scrollBar.setSmoothScrollingEnabled(config().getCachedValue(smoothKey));
    updatePanelSize();
}

void Table::handleStateEvent(StateEvent event) {
    if (event.type == StateEvent::Resized) {
        updatePanelSize();
    } else if (event.type == StateEvent::ConfigChanged) {
        updateConfig();
    }
}

void Table::setBackgroundVisible(bool visible) {
    if (visible == background.isVisible()) return;
    background.setVisible(visible);
    updatePanelSize();
}

void Table::setScrollBarVisible(bool visible) {
    if (visible == scrollBar.isVisible()) return;
    scrollBar.setVisible(visible);
    updatePanelSize();
}

float Table::getListHeight() const {
    if (!viewModel) return 0;
    const unsigned int n = viewModel->getRowCount();
    // Without this, n - 1 would wrap round to the largest unsigned number.
    if (n == 0) return 0;
    return viewModel->getRowYPosition(n - 1) + viewModel->getRowHeight(n - 1);
}

// A list of 100 in a panel of 60 can be scrolled by 40.
void Table::updateScrollbarBounds() { scrollBar.setBounds(0, getListHeight() - listPanel.getSize().y); }

void Table::showRow(unsigned int row) {
    if (!viewModel) return;
    const bool selected = isRowSelected(row);
    std::shared_ptr<Widget> widget = viewModel->generateRow(row, selected);
    widget->setVisible(true);
    RowWidgetData record;
    record.mouseHandle = widget->addMouseCallback(
        [this, row](MouseEvent event) { handleRowMouseEvent(row, event); }, everyEvent, 0);
    listPanel.add(widget);
    record.widget = std::move(widget);
    rowWidgets.insert_or_assign(row, std::move(record));
}

void Table::hideRow(unsigned int row) {
    // The model is told first; the record still holds the widget, which must live until it has
    // left the panel.
    if (viewModel) viewModel->onHideRow(row);
    const auto found = rowWidgets.find(row);
    if (found == rowWidgets.end()) return;
    listPanel.remove(*found->second.widget);
    found->second.widget->setVisible(false);
    rowWidgets.erase(found);
}

void Table::updateVisibleRows() {
    if (!viewModel) {
        visibleRows = {0, 0};
        // No records are left to place here: setViewModel dropped them, and updateRowWidgetRect
        // relies on having a model.
        updateAllRowWidgetRects();
        return;
    }
    const Range<float> visible{getVisibleRangeTop(), getVisibleRangeBottom()};
    const Range<unsigned int> previous = visibleRows;
    const unsigned int middle = previous.start + (previous.end - previous.start) / 2;
    const Range<unsigned int> next = locateVisibleRowRange(visible, middle);
    // Ranges exclude their end. If they overlap, the shared rows keep their widgets: from 3..8 to
    // 5..10, rows 3 and 4 are hidden and 8 and 9 shown. Otherwise all old rows go before any new
    // one is built.
    if (next.start < previous.end && previous.start < next.end) {
        const unsigned int last = std::max(previous.end, next.end);
        for (unsigned int i = std::min(previous.start, next.start); i < last; ++i) {
            const bool inNext = i >= next.start && i < next.end;
            const bool inPrevious = i >= previous.start && i < previous.end;
            if (inNext && !inPrevious) showRow(i);
            if (inPrevious && !inNext) hideRow(i);
        }
    } else {
        for (unsigned int i = previous.start; i < previous.end; ++i) {
            hideRow(i);
        }
        for (unsigned int i = next.start; i < next.end; ++i) {
            showRow(i);
        }
    }
    visibleRows = next;
    updateAllRowWidgetRects();
}

void Table::updateRowWidgetRect(std::map<unsigned int, RowWidgetData>::iterator record) {
    if (record == rowWidgets.end()) return;
    const unsigned int row = record->first;
    // From list to panel coordinates: a row at 60 with an offset of 45 sits at 15, and a top row
    // partly scrolled out gets a negative y.
    const float y = viewModel->getRowYPosition(row) - getVerticalScrollOffset();
    record->second.widget->setRect(0, y, listPanel.getSize().x, viewModel->getRowHeight(row));
}

void Table::updateAllRowWidgetRects() {
    for (auto record = rowWidgets.begin(); record != rowWidgets.end(); ++record) {
        updateRowWidgetRect(record);
    }
}

void Table::trackControlKey(KeyEvent event) {
    if (!event.key.isControl()) return;
    // Kept between events; presses and releases of other keys leave it alone.
    if (event.type == KeyEvent::Press) controlHeld = true;
    if (event.type == KeyEvent::Release) controlHeld = false;
}

}  // namespace gui3
