#pragma once

namespace qor::net::steam {

// Held by the one lobby client or lobby server a process may have at a time.
class LobbyGlobalLock {
public:
    // Throws Error when a lobby client or server exists already.
    LobbyGlobalLock();
    LobbyGlobalLock(const LobbyGlobalLock&) = delete;
    LobbyGlobalLock& operator=(const LobbyGlobalLock&) = delete;
    ~LobbyGlobalLock();

    static bool isInUse() { return lobbyInUse; }

private:
    static bool lobbyInUse;
};

}  // namespace qor::net::steam
