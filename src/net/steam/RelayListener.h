#pragma once

#include <functional>
#include <map>
#include <memory>

#include "foundation/Logger.h"
#include "net/steam/Callback.h"
#include "net/steam/RelayLobbyConnection.h"

namespace qor::net::steam {

// Listens for relay connections on a virtual port and offers each new one to its
// callbacks; a connection no callback accepts is closed.
class RelayListener {
public:
    // An incoming connection not taken yet.
    class PendingConnection {
    public:
        explicit PendingConnection(qor::steam::SteamAPI& steamAPI) : steamAPI(steamAPI) {}
        PendingConnection(qor::steam::SteamAPI& steamAPI, qor::steam::port::ConnectionHandle handle,
                          std::uint64_t steamID)
            : steamAPI(steamAPI), handle(handle), steamID(steamID) {}

        std::uint64_t getSteamID() const { return steamID; }
        bool isAccepted() const { return handle == 0; }
        // The accepted connection, now owned by the caller.
        std::unique_ptr<RelayLobbyConnection> accept();

    private:
        qor::steam::SteamAPI& steamAPI;
        qor::steam::port::ConnectionHandle handle = 0;
        std::uint64_t steamID = 0;
    };

    using IncomingConnectionCallback = std::function<void(PendingConnection&)>;

    RelayListener(qor::steam::SteamAPI& steamAPI, int virtualPort);
    RelayListener(const RelayListener&) = delete;
    RelayListener& operator=(const RelayListener&) = delete;
    virtual ~RelayListener();

    // Destroying the returned registration removes the callback again.
    qor::steam::Callback addIncomingConnectionCallback(IncomingConnectionCallback callback);
    void handleIncomingConnection(qor::steam::port::ConnectionHandle handle, std::uint64_t steamID);

private:
    qor::steam::SteamAPI& steamAPI;
    int nextCallbackID = 0;
    std::map<int, IncomingConnectionCallback> callbacks;
    qor::steam::Callback statusListener;
    qor::steam::port::ListenSocketHandle listenSocket = 0;
    Logger logger{"RelayListener"};
};

}  // namespace qor::net::steam
