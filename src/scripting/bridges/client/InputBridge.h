#pragma once

#include <optional>

#include "foundation/Logger.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace qor {
class InputManager;
}

namespace lua {

// bridge.input.getInput: a fresh table with the game widget's input of the current tick
// (mouse, held and pressed keys by lower-cased name, typed code points).
class InputBridge : public AbstractBridge {
public:
    explicit InputBridge(qor::InputManager& manager);

    void onLoad(BridgeLoader& loader) override;

private:
    std::optional<Table> getInput(ThisState L) const;
    Table makeInputTable(lua_State* L) const;
    Table makeMouseTable(lua_State* L) const;
    Table makeKeysTable(lua_State* L) const;

    qor::InputManager& manager;
    mutable Logger log;
};

}  // namespace lua
