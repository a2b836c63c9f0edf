#pragma once

#include <map>
#include <memory>
#include <set>

#include "foundation/CallbackManager.h"
#include "gui3/controls/Slider.h"
#include "gui3/controls/TableViewModel.h"
#include "gui3/core/Container.h"
#include "gui3/core/Panel.h"

namespace gui3 {

// A vertically scrolling list over a view model that keeps widgets only for the rows that
// intersect the visible part of the list, with single or multiple row selection.
class Table : public Container {
public:
    // Over row indices the half-open [start, end); over floats a vertical interval of the list.
    template <typename T>
    struct Range {
        T start{};
        T end{};

        bool operator==(const Range&) const = default;
    };

    struct RowWidgetData {
        std::shared_ptr<Widget> widget;
        CallbackManager<MouseEvent>::ScopedHandle mouseHandle;
    };

    // The frame behind the list, showing whether the table has focus.
    class Background : public Widget {
    public:
        explicit Background(Table* table);
        ~Background() override;

        void update();

    protected:
        void onRepaint(Canvas& canvas) override;

    private:
        Table* table;
    };

    Table();
    ~Table() override;

    void setViewModel(std::shared_ptr<TableViewModel> model);
    TableViewModel* getViewModel() const { return viewModel.get(); }
    void updateColumnSizes();
    void handleModelEvent(TableViewModel::Event event);

    void updatePanelSize();
    void updateConfig();
    void handleStateEvent(StateEvent event);
    void setBackgroundVisible(bool visible);
    void setScrollBarVisible(bool visible);
    bool isBackgroundVisible() const { return background.isVisible(); }
    bool isScrollBarVisible() const { return scrollBar.isVisible(); }

    void setVerticalScrollOffset(float offset) { scrollBar.setValue(offset); }
    float getVerticalScrollOffset() const { return scrollBar.getValue(); }
    float getVisibleRangeTop() const { return scrollBar.getValue(); }
    float getVisibleRangeBottom() const { return scrollBar.getValue() + listPanel.getSize().y; }
    float getListHeight() const;
    void updateScrollbarBounds();

    void showRow(unsigned int row);
    void hideRow(unsigned int row);
    void updateVisibleRows();
    void updateRowWidgetRect(std::map<unsigned int, RowWidgetData>::iterator record);
    void updateAllRowWidgetRects();
    Range<unsigned int> getVisibleRows() const { return visibleRows; }

    // Row search; all but locateVisibleRowRange need a model.
    int compareRowToVisibleRange(Range<float> range, unsigned int row) const;
    Range<unsigned int> expandRowToVisibleRange(Range<float> range, unsigned int row) const;
    unsigned int locateVisibleRow(Range<float> range, Range<unsigned int> rows, float fraction) const;
    Range<unsigned int> locateVisibleRowRange(Range<float> range) const;
    Range<unsigned int> locateVisibleRowRange(Range<float> range, unsigned int hint) const;

    void select(unsigned int row);
    void deselect();
    void deselect(unsigned int row);
    void setMultipleSelectionAllowed(bool allowed);
    bool isMultipleSelectionAllowed() const { return multipleSelectionAllowed; }
    void updateSelectionSet();
    void handleRowMouseEvent(unsigned int row, MouseEvent event);
    bool isRowSelected(unsigned int row) const { return selectedRows.count(row) != 0; }
    // -1 for none, the row for exactly one, -2 for several.
    int getSelectedRow() const;
    const std::set<unsigned int>& getSelectedRows() const { return selectedRows; }

    const Panel& getListPanel() const { return listPanel; }
    const Slider& getScrollBar() const { return scrollBar; }

private:
    unsigned int locateVisibleRow(Range<float> range, Range<unsigned int> rows, float fraction,
                                  float listHeight) const;
    Range<unsigned int> searchVisibleRowRange(Range<float> range) const;
    void trackControlKey(KeyEvent event);
    // Ends the subscription to the model and, while it still names this table, its parent link.
    void detachViewModel();
    void dropAllRowWidgets();

    std::shared_ptr<TableViewModel> viewModel;
    CallbackManager<TableViewModel::Event>::ScopedHandle viewModelHandle;
    bool multipleSelectionAllowed = false;
    bool controlHeld = false;
    std::set<unsigned int> selectedRows;
    Range<unsigned int> visibleRows;
    Panel listPanel;
    Slider scrollBar;
    Background background;
    std::map<unsigned int, RowWidgetData> rowWidgets;
};

}  // namespace gui3
