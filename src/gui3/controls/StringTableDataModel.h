/*
 * Gives views one way to read a grid of strings and to hear of its changes; a subclass supplies
 * the cells and counts and calls fireEvent once its data has changed, so that listeners read the
 * new state.
 */
#pragma once

#include <functional>
#include <string>

#include "foundation/CallbackManager.h"

namespace gui3 {

// A grid of strings addressed by row and column, telling listeners what changed.
class StringTableDataModel {
public:
    struct Event {
        // Powers of two, so that a listener's mask can join several.
        enum Type : int { CellChanged = 1, ColumnCountChanged = 2, ContentChanged = 4 };

        int type = 0;
        // For CellChanged these two are the row and the column.
        unsigned int first = 0;
        unsigned int second = 0;
    };

    StringTableDataModel() = default;
    virtual ~StringTableDataModel();

    StringTableDataModel(const StringTableDataModel&) = delete;
    StringTableDataModel& operator=(const StringTableDataModel&) = delete;

    virtual std::string getCell(unsigned int row, unsigned int column) const = 0;
    // The number of rows.
    virtual unsigned int getSize() const = 0;
    virtual unsigned int getColumnCount() const = 0;

    CallbackManager<Event>::Handle addEventCallback(std::function<void(Event)> callback, int mask, int order);

protected:
    void fireEvent(Event event);

private:
    CallbackManager<Event> callbacks;
};

}  // namespace gui3
