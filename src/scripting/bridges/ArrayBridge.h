#pragma once

#include "lua/AbstractBridge.h"
#include "scriptdata/ArrayContext.h"

namespace lua {

// bridge.array: the ID of the game's array context, the handle scripts pass to the C
// interface's array functions.
class ArrayBridge : public AbstractBridge {
public:
    explicit ArrayBridge(qorc::ArrayContext& context);

    void onLoad(BridgeLoader& loader) override;

private:
    int getContext() const;

    qorc::ArrayContext& context;
};

}  // namespace lua
