#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "foundation/Logger.h"
#include "net/steam/Callback.h"

namespace qor::steam {

// Reads every pending peer-to-peer packet once per tick and hands it to the receivers of
// its sender; closes the sessions asked for after the last packet of the pass.
class P2PMessageDispatcher {
public:
    static constexpr std::uint32_t MaxPacketBytes = 1048576;

    using Function = std::function<void(const char* data, std::uint32_t size)>;
    struct Receiver {
        std::uint32_t id = 0;
        Function callback;
    };

    P2PMessageDispatcher() = default;
    P2PMessageDispatcher(const P2PMessageDispatcher&) = delete;
    P2PMessageDispatcher& operator=(const P2PMessageDispatcher&) = delete;
    virtual ~P2PMessageDispatcher() = default;

    // Destroying the returned Callback removes the receiver again.
    Callback addMessageCallback(std::uint64_t sender, Function function);
    void unregisterMessageCallback(std::uint64_t sender, std::uint32_t receiverID);
    void closeP2PSession(std::uint64_t sender);
    void process();

private:
    // Reads one packet; false ends the pass.
    bool dispatchNext(std::uint32_t reportedSize);

    std::uint32_t nextReceiverID = 0;
    std::unordered_map<std::uint64_t, std::vector<Receiver>> receivers;
    std::vector<std::uint64_t> sessionsToClose;
    Logger logger{"P2PMessageDispatcher"};
};

}  // namespace qor::steam
