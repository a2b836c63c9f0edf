#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CallbackManager.h"

namespace gui3 {

class Widget;

// What a table shows: counts, column names and width hints, row geometry and one widget per
// visible row, built on demand. The table tells the model which widget it belongs to, the
// widths it gave the columns, and which rows it hides, selects and deselects.
class TableViewModel {
public:
    struct Event {
        enum Type : int {
            RowChanged = 1,
            ContentChanged = 2,
            ColumnCountChanged = 4,
            ColumnNameChanged = 8,
            LayoutChanged = 16,
        };

        int type = 0;
        unsigned int first = 0;
        unsigned int second = 0;
    };

    struct ColumnSizeHint {
        enum Type : int { Absolute = 0, Relative = 1 };

        int type = Relative;
        float value = 0.f;
    };

    TableViewModel() = default;
    virtual ~TableViewModel();

    TableViewModel(const TableViewModel&) = delete;
    TableViewModel& operator=(const TableViewModel&) = delete;

    virtual unsigned int getColumnCount() const = 0;
    virtual unsigned int getRowCount() const = 0;
    virtual std::string getColumnName(unsigned int column) const;
    // Equal shares of the width for every column.
    virtual ColumnSizeHint getColumnSizeHint(unsigned int column) const;
    // Answers for any index, also at or beyond the row count.
    virtual float getRowYPosition(unsigned int row) const;
    virtual float getRowHeight(unsigned int row) const = 0;
    virtual std::shared_ptr<Widget> generateRow(unsigned int row, bool selected) = 0;
    // The table stops showing the row; it may never have been built.
    virtual void onHideRow(unsigned int row);
    virtual void onSelectRow(unsigned int row);
    virtual void onDeselectRow(unsigned int row);
    virtual void onParentChanged(Widget* previous);
    virtual void onUpdateColumnSize(unsigned int column);

    void setParentWidget(Widget* widget);
    Widget* getParentWidget() const { return parentWidget; }
    void setColumnSize(unsigned int column, float size);
    float getColumnSize(unsigned int column) const;

    CallbackManager<Event>::Handle addEventCallback(std::function<void(Event)> callback, int mask, int order);

protected:
    void fireEvent(Event event);

private:
    Widget* parentWidget = nullptr;
    std::vector<float> columnSizes;
    CallbackManager<Event> callbacks;
};

}  // namespace gui3
