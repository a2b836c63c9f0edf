/*
 * Guards a process-wide flag: the constructor throws when it is already set, and since a failed
 * construction runs no destructor, the first holder's flag stays set.
 */
#include "net/steam/LobbyGlobalLock.h"

#include "foundation/Error.h"

namespace qor::net::steam {

bool LobbyGlobalLock::lobbyInUse = false;

LobbyGlobalLock::LobbyGlobalLock() {
    if (lobbyInUse) throw Error("Only one peer-to-peer connection is allowed per application instance");
    lobbyInUse = true;
}

LobbyGlobalLock::~LobbyGlobalLock() { lobbyInUse = false; }

}  // namespace qor::net::steam
