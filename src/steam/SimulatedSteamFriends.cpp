/*
 * Answers questions about accounts and friends from the users map, and queues the records that
 * tell the local user about friends. Questions about a given user search the map without adding to
 * it, so asking about a stranger leaves no entry behind; addUser and setGamePlayed create entries
 * as needed. The raise methods only queue a record and do not check that the friend or the lobby
 * exists.
 */
#include <algorithm>

#include "steam/SimulatedSteam.h"

namespace qor::steam::sim {

SimulatedSteam::User& SimulatedSteam::user(std::uint64_t id) { return users[id]; }

// Adding a known ID again overwrites its name, state, presence and game but leaves its friends
// alone. The local user is added this way too and is never made a friend of itself.
void SimulatedSteam::addUser(const ScenarioUser& entry, bool asFriend) {
    User& added = user(entry.steamID);
    added.personaName = entry.personaName;
    added.personaState = entry.personaState;
    added.richPresence = entry.richPresence;
    added.gamePlayed = entry.gamePlayed;
    if (!asFriend || entry.steamID == localID) return;
    // This reference stays valid while other users are added, since a std::map does not move its
    // elements.
    std::vector<std::uint64_t>& friends = user(localID).friends;
    if (std::find(friends.begin(), friends.end(), entry.steamID) == friends.end())
        friends.push_back(entry.steamID);
    user(entry.steamID).friends.push_back(localID);
}

// An empty game means the user stopped playing. The new value is stored before the record is
// queued, so a listener that asks getFriendGamePlayed in response sees it.
void SimulatedSteam::setGamePlayed(std::uint64_t id, std::optional<port::FriendGameInfo> game) {
    user(id).gamePlayed = game;
    queueFor(localID, port::PersonaStateChange_t{id, 0x200});
}

std::string SimulatedSteam::getPersonaName() {
    return call("GetPersonaName") ? user(localID).personaName : "";
}

// Gives -1 when the call is refused, which a caller can tell from having no friends. The fault
// value comes ahead of the flag test and so applies whatever the flags are.
std::int32_t SimulatedSteam::getFriendCount(std::int32_t flags) {
    if (!call("GetFriendCount")) return -1;
    if (faultSwitches.friendCount) return *faultSwitches.friendCount;
    if ((flags & port::FriendFlagImmediate) == 0) return 0;
    return static_cast<std::int32_t>(user(localID).friends.size());
}

// Bounded by the real list and not by the friendCount fault: with a faked count of 5 and two
// friends, indices 2 to 4 give 0.
std::uint64_t SimulatedSteam::getFriendByIndex(std::int32_t index, std::int32_t flags) {
    if (!call("GetFriendByIndex") || (flags & port::FriendFlagImmediate) == 0) return 0;
    const std::vector<std::uint64_t>& friends = user(localID).friends;
    return index >= 0 && static_cast<std::size_t>(index) < friends.size()
               ? friends[static_cast<std::size_t>(index)]
               : 0;
}

std::string SimulatedSteam::getFriendPersonaName(std::uint64_t id) {
    if (!call("GetFriendPersonaName")) return "";
    auto found = users.find(id);
    return found == users.end() ? "" : found->second.personaName;
}

std::int32_t SimulatedSteam::getFriendPersonaState(std::uint64_t id) {
    if (!call("GetFriendPersonaState")) return 0;
    auto found = users.find(id);
    return found == users.end() ? 0 : found->second.personaState;
}

std::string SimulatedSteam::getFriendRichPresence(std::uint64_t id, const std::string& key) {
    if (!call("GetFriendRichPresence")) return "";
    auto found = users.find(id);
    if (found == users.end()) return "";
    for (const auto& [name, value] : found->second.richPresence)
        if (name == key) return value;
    return "";
}

// Leaves info untouched on false, which covers both an unknown user and one who is not in a game.
bool SimulatedSteam::getFriendGamePlayed(std::uint64_t id, port::FriendGameInfo& info) {
    if (!call("GetFriendGamePlayed")) return false;
    auto found = users.find(id);
    if (found == users.end() || !found->second.gamePlayed) return false;
    info = *found->second.gamePlayed;
    return true;
}

bool SimulatedSteam::requestUserInformation(std::uint64_t id, bool nameOnly) {
    if (!call("RequestUserInformation")) return false;
    // False means there is nothing to wait for: the name of a known user can be read at once, so
    // no record is queued. Asking for more than the name queues one even for a known user.
    if (nameOnly && users.count(id) != 0) return false;
    queueFor(localID, port::PersonaStateChange_t{id, 1});
    return true;
}

void SimulatedSteam::activateGameOverlayInviteDialog(std::uint64_t) {
    call("ActivateGameOverlayInviteDialog");
}

// Mimics a friend's invitation being accepted; the local user does not enter until something calls
// joinLobby.
void SimulatedSteam::raiseLobbyJoinRequest(std::uint64_t fromFriend, std::uint64_t lobby) {
    queueFor(localID, port::GameLobbyJoinRequested_t{lobby, fromFriend});
}

void SimulatedSteam::raiseRichPresenceJoinRequest(std::uint64_t fromFriend, const std::string& connect) {
    port::GameRichPresenceJoinRequested_t record;
    record.friendID = fromFriend;
    // Copied as the sender gave it: a text of 256 bytes or more arrives without its NUL.
    std::copy_n(connect.begin(), std::min(connect.size(), record.connect.size()), record.connect.begin());
    queueFor(localID, record);
}

}  // namespace qor::steam::sim
