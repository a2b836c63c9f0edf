/*
 * Binds three static functions for scripts. The strings arrive by value, so the compression calls
 * can replace the contents of that private copy in place.
 */
#include "scripting/bridges/UtilityBridge.h"

#include "foundation/OperatingSystem.h"
#include "foundation/Zlib.h"

namespace lua {

void UtilityBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&UtilityBridge::compress>("util.compress");
    loader.bind<&UtilityBridge::decompress>("util.decompress");
    loader.bind<&UtilityBridge::openWithSystemHandler>("util.openWithSystemHandler");
}

Ref UtilityBridge::compress(std::string data, int level, ThisState state) {
    // On failure the empty Ref is returned before makeRef, so whatever the call left in the buffer
    // stays out of Lua.
    if (!zu::compress(data, level)) return Ref();
    return makeRef(state.L, data);
}

Ref UtilityBridge::decompress(std::string data, ThisState state) {
    if (!zu::decompress(data)) return Ref();
    return makeRef(state.L, data);
}

bool UtilityBridge::openWithSystemHandler(std::string target) { return os::openWithSystemHandler(target); }

}  // namespace lua
