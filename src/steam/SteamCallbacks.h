/*
 * Gives each kind of callback a plain struct with a static callbackID, and joins the structs in
 * the variant CallbackRecord, which can be stored and copied by value. callbackIDOf finds the ID a
 * record is delivered under, and dataOf the untyped address that Listener::runCallback takes and
 * casts back by that ID. A default-built CallbackRecord holds the first alternative, so it reports
 * 304 rather than nothing.
 */
#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include "steam/SteamTypes.h"

// The records that Steam hands to listeners, one per callback ID, with the fields this
// program reads.
namespace qor::steam::port {

struct PersonaStateChange_t {
    static constexpr std::int32_t callbackID = 304;
    std::uint64_t steamID = 0;
    std::int32_t changeFlags = 0;
};

struct GameLobbyJoinRequested_t {
    static constexpr std::int32_t callbackID = 333;
    std::uint64_t lobbyID = 0;
    std::uint64_t friendID = 0;
};

// The text can fill all 256 characters, so a reader has to bound its search for the end by the
// array size.
struct GameRichPresenceJoinRequested_t {
    static constexpr std::int32_t callbackID = 337;
    std::uint64_t friendID = 0;
    // The friend's text; not necessarily NUL-terminated.
    std::array<char, 256> connect{};
};

struct LobbyEnter_t {
    static constexpr std::int32_t callbackID = 504;
    std::uint64_t lobbyID = 0;
    std::uint32_t chatPermissions = 0;
    bool locked = false;
    // Compare with ChatRoomEnterSuccess, which is 1; the default 0 is no success.
    std::uint32_t chatRoomEnterResponse = 0;
};

struct LobbyDataUpdate_t {
    static constexpr std::int32_t callbackID = 505;
    std::uint64_t lobbyID = 0;
    std::uint64_t memberID = 0;
    std::uint8_t success = 0;
};

struct LobbyChatUpdate_t {
    static constexpr std::int32_t callbackID = 506;
    std::uint64_t lobbyID = 0;
    std::uint64_t userChanged = 0;
    std::uint64_t makingChange = 0;
    // Bit flags, so test them with a mask such as ChatMemberEntered or ChatMemberLeft.
    std::uint32_t chatMemberStateChange = 0;
};

struct LobbyMatchList_t {
    static constexpr std::int32_t callbackID = 510;
    // Valid indices for SteamPort::getLobbyByIndex run from 0 to one less than this.
    std::uint32_t lobbiesMatching = 0;
};

struct LobbyCreated_t {
    static constexpr std::int32_t callbackID = 513;
    std::int32_t result = 0;
    std::uint64_t lobbyID = 0;
};

struct P2PSessionRequest_t {
    static constexpr std::int32_t callbackID = 1202;
    std::uint64_t remoteID = 0;
};

struct SteamNetConnectionStatusChangedCallback_t {
    static constexpr std::int32_t callbackID = 1221;
    ConnectionHandle connection = 0;
    ConnectionInfo info;
    // The state before the change; info.state holds the one after it.
    ConnectionState oldState = ConnectionState::None;
};

using CallbackRecord =
    std::variant<PersonaStateChange_t, GameLobbyJoinRequested_t, GameRichPresenceJoinRequested_t,
                 LobbyEnter_t, LobbyDataUpdate_t, LobbyChatUpdate_t, LobbyMatchList_t, LobbyCreated_t,
                 P2PSessionRequest_t, SteamNetConnectionStatusChangedCallback_t>;

// The callback ID of the record held.
std::int32_t callbackIDOf(const CallbackRecord& record);
// The address of the record held.
const void* dataOf(const CallbackRecord& record);

// Lobby enter responses, chat member changes and results of the calls above.
inline constexpr std::uint32_t ChatRoomEnterSuccess = 1;
inline constexpr std::uint32_t ChatRoomEnterBanned = 3;
inline constexpr std::uint32_t ChatMemberEntered = 1;
inline constexpr std::uint32_t ChatMemberLeft = 2;
// Success is 1, so a result field left at its default 0 equals neither constant.
inline constexpr std::int32_t ResultOK = 1;
inline constexpr std::int32_t ResultFail = 2;

}  // namespace qor::steam::port
