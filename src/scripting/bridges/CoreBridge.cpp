#include "scripting/bridges/CoreBridge.h"

namespace lua {

CoreBridge::CoreBridge(qor::AbstractGame& game) : game(game) {}

void CoreBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&CoreBridge::exit>("core.exit", *this);
    loader.bind<&CoreBridge::showError>("core.showError", *this);
    loader.bind<&CoreBridge::log>("core.log");
}

void CoreBridge::exit() { game.exit(); }

void CoreBridge::showError(std::string message) { game.showError(std::move(message)); }

void CoreBridge::log(int level, std::string loggerName, std::string message) {
    // Looked up on every call, so a logger an engine component made later is the one used.
    Logger named(loggerName);
    if (level < 0 || level > 5) return;
    named.log(static_cast<Logger::Level>(level), "{}", message);
}

}  // namespace lua
