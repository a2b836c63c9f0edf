/*
 * Binds a single script function that answers the ID of the array context given at construction.
 */
#include "scripting/bridges/ArrayBridge.h"

namespace lua {

ArrayBridge::ArrayBridge(qorc::ArrayContext& context) : context(context) {}

void ArrayBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&ArrayBridge::getContext>("array.getContext", *this);
}

int ArrayBridge::getContext() const { return context.getID(); }

}  // namespace lua
