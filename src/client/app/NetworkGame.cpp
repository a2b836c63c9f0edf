/*
 * Wires a network client manager and a network server manager into the local game. One tick
 * callback processes both, client first, the bridges offer both to scripts, and the clean-up
 * resets them after the base game's own.
 */
#include "client/app/NetworkGame.h"

#include <memory>

#include "scripting/bridges/NetworkClientBridge.h"
#include "scripting/bridges/NetworkServerBridge.h"

namespace qor {

NetworkGame::NetworkGame(res::SourceAggregator& resources) : LocalGame(resources) {
    addTickCallback(
        [this] {
            networkClientManager.process();
            networkServerManager.process();
        },
        0);
    appendBridges({std::make_shared<lua::NetworkClientBridge>(networkClientManager),
                   std::make_shared<lua::NetworkServerBridge>(networkServerManager, *this)});
}

// The managers are members of this class, so the shutdown has to run before this body ends and
// they are destroyed.
NetworkGame::~NetworkGame() { shutDown(); }

void NetworkGame::cleanUp() {
    LocalGame::cleanUp();
    networkClientManager.reset();
    networkServerManager.reset();
}

}  // namespace qor
