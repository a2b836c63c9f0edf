#pragma once

#include <string>

#include "foundation/Logger.h"
#include "host/AbstractGame.h"
#include "lua/AbstractBridge.h"

namespace lua {

// bridge.core: ending the game, reporting an error through it, and log lines under a
// logger name of the script's choice.
class CoreBridge : public AbstractBridge {
public:
    explicit CoreBridge(qor::AbstractGame& game);

    void onLoad(BridgeLoader& loader) override;

private:
    void exit();
    void showError(std::string message);
    // Levels 0 (trace) to 5 (critical); any other level writes nothing.
    static void log(int level, std::string loggerName, std::string message);

    qor::AbstractGame& game;
    Logger logger{"CoreBridge"};
};

}  // namespace lua
