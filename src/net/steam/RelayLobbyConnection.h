#pragma once

#include "foundation/Logger.h"
#include "net/steam/AbstractLobbyConnection.h"
#include "net/steam/Callback.h"
#include "steam/SteamCallbacks.h"
#include "steam/SteamTypes.h"

namespace qor::net::steam {

// A lobby connection over a Steam relay connection. Messages travel raw; Steam does the
// connecting, keep-alive, closing and ping.
class RelayLobbyConnection : public AbstractLobbyConnection {
public:
    RelayLobbyConnection(qor::steam::SteamAPI& steamAPI, std::uint64_t steamID);
    ~RelayLobbyConnection() override;

    void initiateConnection() override;
    // True when Steam took the incoming connection.
    bool acceptConnection(qor::steam::port::ConnectionHandle handle);
    void sendMessage(std::vector<char> message, MessageMode mode) override;
    void disconnect(Event::DisconnectType reason) override;
    void process() override;
    void flush() override;
    // Disconnected also while Steam does not know the connection (never started, dropped).
    Status getStatus() const override;
    sf::Time getLatency() const override;
    std::string getConnectionTypeName() const override { return "SDR"; }
    bool isMessageModeSupported(MessageMode) const override { return true; }

    qor::steam::port::ConnectionInfo getConnectionInfo() const;
    qor::steam::port::QuickConnectionStatus getConnectionStatus() const;
    void handleConnectionStatusChange(
        const qor::steam::port::SteamNetConnectionStatusChangedCallback_t& report);

private:
    static constexpr int MaxMessagesPerProcess = 256;
    static constexpr std::int32_t CloseReasonCode = 1000;
    static constexpr std::int32_t ReliableFlag = 8;

    bool isKnownToSteam() const;
    void receiveMessages();

    qor::steam::port::ConnectionHandle handle = 0;
    Status status = Status::Connecting;
    qor::steam::Callback statusListener;
    Logger logger{"RelayLobbyConnection"};
};

}  // namespace qor::net::steam
