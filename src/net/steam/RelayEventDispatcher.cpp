/*
 * The constructor does all the work: one call that has Steam begin setting up relay access.
 */
#include "net/steam/RelayEventDispatcher.h"

#include "steam/SteamPort.h"

namespace qor::steam {

RelayEventDispatcher::RelayEventDispatcher() {
    logger.debug("Initializing Steam Datagram Relay...");
    port::getSteamPort().initRelayNetworkAccess();
}

}  // namespace qor::steam
