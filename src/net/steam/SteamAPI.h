#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "foundation/Logger.h"
#include "net/steam/Callback.h"
#include "net/steam/P2PMessageDispatcher.h"
#include "net/steam/RelayEventDispatcher.h"

namespace qor::steam {

// The program's one connection to Steam: starts the Steam API once per process, pumps its
// callbacks and peer-to-peer packets, and answers the user's ID, the AppID and the time.
class SteamAPI {
public:
    static constexpr const char* AppIDFile = "steam_appid.txt";

    // Nothing after shutdown, when the start fails, or while another SteamAPI lives.
    static std::unique_ptr<SteamAPI> init(std::uint32_t appID);
    static bool initIfNecessary(std::uint32_t appID);
    static void shutdown();
    static void handleShutdown() {}
    static void writeAppIDToFile(std::uint32_t appID);
    static Logger& getLogger();
    // Forgets the process-wide state (tests only; each case starts as a fresh process would).
    static void resetProcessState();

    SteamAPI(const SteamAPI&) = delete;
    SteamAPI& operator=(const SteamAPI&) = delete;
    ~SteamAPI();

    void runCallbacks();
    std::uint64_t getSteamID() const;
    std::uint32_t getAppID() const;
    std::uint64_t getServerTimestamp() const;
    P2PMessageDispatcher& getP2PMessageDispatcher() const { return *p2pMessageDispatcher; }

    // A listener for every callback of record type T.
    template <typename T, typename F>
    Callback addCallback(F function) {
        return Callback::forListener([function = std::move(function)](
                                         const void* data, bool) { function(static_cast<const T*>(data)); },
                                     T::callbackID, sizeof(T));
    }

    // The result of one call, of record type T; the function gets null after an I/O failure.
    template <typename T, typename F>
    Callback awaitCallResult(std::uint64_t callHandle, F function) {
        return Callback::forCallResult(
            [function = std::move(function)](const void* data, bool ioFailure) {
                function(ioFailure ? nullptr : static_cast<const T*>(data));
            },
            T::callbackID, sizeof(T), callHandle);
    }

private:
    struct Key {};

public:
    explicit SteamAPI(Key);

private:
    static bool startAPI(std::uint32_t appID);

    std::unique_ptr<P2PMessageDispatcher> p2pMessageDispatcher;
    std::unique_ptr<RelayEventDispatcher> relayEventDispatcher;

    static bool isAPIInitialized;
    static bool isAPIShutDown;
    static SteamAPI* activeInstance;
};

}  // namespace qor::steam
