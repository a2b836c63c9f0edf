#pragma once

#include "lua/BridgeLoader.h"
#include "lua/LuaManager.h"

namespace lua {

// A group of engine functions published to the scripts under "bridge.<area>.". The script
// host loads every bridge into each fresh state, before the standard libraries.
class AbstractBridge {
public:
    AbstractBridge() = default;
    virtual ~AbstractBridge() = default;

    // Binds every function of the bridge, in the bridge's own order.
    virtual void onLoad(BridgeLoader& loader) = 0;

    void load(LuaManager& manager) {
        BridgeLoader loader(manager);
        onLoad(loader);
    }
};

}  // namespace lua
