#pragma once

#include <string>

#include "foundation/Logger.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace lua {

// bridge.util: the program's compressed form of a string and back (nil on failure), and
// opening a file, folder or address with the desktop's handler.
class UtilityBridge : public AbstractBridge {
public:
    UtilityBridge() = default;

    void onLoad(BridgeLoader& loader) override;

private:
    static Ref compress(std::string data, int level, ThisState state);
    static Ref decompress(std::string data, ThisState state);
    static bool openWithSystemHandler(std::string target);

    Logger logger{"UtilityBridge"};
};

}  // namespace lua
