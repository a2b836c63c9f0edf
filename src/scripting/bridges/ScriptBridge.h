#pragma once

#include <string>

#include "host/ScriptManager.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace lua {

// bridge.script: loading other scripts, listing them, the event function and the FFI
// declarations, all forwarded to the game's script host.
class ScriptBridge : public AbstractBridge {
public:
    explicit ScriptBridge(qor::ScriptManager& scripts);

    void onLoad(BridgeLoader& loader) override;

private:
    // The compiled chunk, not run; a failure's text instead of a Lua error.
    Ref load(ThisState state, std::string name);
    bool scriptExists(std::string name);
    Table listScripts(ThisState state);
    // A function (Lua or C) becomes the event function; any other value clears it.
    void setEventFunction(Ref function);
    std::string getFFIHeader();

    qor::ScriptManager& scripts;
};

}  // namespace lua
