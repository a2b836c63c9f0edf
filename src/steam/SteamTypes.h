/*
 * Holds the handles, enums and plain structs that the Steam port and its callers exchange. The
 * enums have fixed numbers because they cross that boundary as integers, and the struct defaults
 * describe a state in which nothing is known or connected yet.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor::steam::port {

using CallHandle = std::uint64_t;
using ConnectionHandle = std::uint32_t;
using ListenSocketHandle = std::uint32_t;

// Pass the same flags to getFriendCount and getFriendByIndex, or the indices do not match the
// count.
inline constexpr std::int32_t FriendFlagImmediate = 4;

// Scenario files give this as a number from 0 to 3, so a new value also needs a wider range in
// readLobby.
enum class LobbyType : std::int32_t { Private = 0, FriendsOnly = 1, Public = 2, Invisible = 3 };

enum class P2PSend : std::int32_t {
    Unreliable = 0,
    UnreliableNoDelay = 1,
    Reliable = 2,
    ReliableWithBuffering = 3
};

enum class ConnectionState : std::int32_t {
    None = 0,
    Connecting = 1,
    FindingRoute = 2,
    Connected = 3,
    ClosedByPeer = 4,
    ProblemDetectedLocally = 5,
};

// Results of the relay calls that report one.
enum class NetResult : std::int32_t {
    OK = 1,
    Fail = 2,
    InvalidParam = 8,
    InvalidState = 11,
    NoConnection = 3
};

struct FriendGameInfo {
    std::uint64_t gameID = 0;
    std::uint64_t lobbyID = 0;
};

struct ConnectionInfo {
    std::uint64_t remoteIdentity = 0;
    ListenSocketHandle listenSocket = 0;
    ConnectionState state = ConnectionState::None;
    std::int32_t endReason = 0;
};

struct QuickConnectionStatus {
    ConnectionState state = ConnectionState::None;
    // Starts at -1 because 0 could pass for a measured ping.
    std::int32_t ping = -1;
    std::int32_t pendingReliableBytes = 0;
    std::int32_t pendingUnreliableBytes = 0;
};

// One received relay message; it belongs to the port until released.
struct NetworkingMessage {
    std::vector<char> data;
    ConnectionHandle connection = 0;
    std::uint64_t sender = 0;
    std::int64_t messageNumber = 0;
};

}  // namespace qor::steam::port
