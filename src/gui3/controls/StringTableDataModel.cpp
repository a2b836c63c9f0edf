/*
 * Passes data model events to the registered callbacks, handing over the event's type separately
 * for matching against their masks.
 */
#include "gui3/controls/StringTableDataModel.h"

#include <utility>

namespace gui3 {

StringTableDataModel::~StringTableDataModel() = default;

CallbackManager<StringTableDataModel::Event>::Handle StringTableDataModel::addEventCallback(
    std::function<void(Event)> callback, int mask, int order) {
    return callbacks.addCallback(std::move(callback), mask, order);
}

void StringTableDataModel::fireEvent(Event event) { callbacks.fireCallback(event.type, event); }

}  // namespace gui3
