/*
 * Keeps the lobbies: creating, listing, entering, leaving, and reading or changing their data. The
 * local user's methods and the puppets' meet in enterLobby, leaveLobbyAs and setLobbyDataAs, which
 * check the rules, change the lobby and then tell its members through tellMembers. Creating,
 * joining and listing answer with a call result, although the lobby or the list has already
 * changed by the time the handle is returned. A lobby lasts as long as it has a member.
 */
#include <algorithm>
#include <cstring>

#include "steam/SimulatedSteam.h"

namespace qor::steam::sim {

// The pointer holds until that lobby is erased; adding or erasing other lobbies does not move it.
SimulatedSteam::Lobby* SimulatedSteam::findLobby(std::uint64_t id) {
    auto found = lobbies.find(id);
    return found == lobbies.end() ? nullptr : &found->second;
}

std::vector<std::uint64_t> SimulatedSteam::getLobbyMembers(std::uint64_t id) const {
    auto found = lobbies.find(id);
    return found == lobbies.end() ? std::vector<std::uint64_t>{} : found->second.members;
}

// Skips IDs already taken, for instance by a scenario. If the counter stands at 5 and lobbies 5
// and 6 exist, this returns 7 and leaves the counter at 8.
std::uint64_t SimulatedSteam::newLobbyID() {
    while (lobbies.count(nextLobbyID) != 0) ++nextLobbyID;
    return nextLobbyID++;
}

// Goes to the members at the moment of the call, so whether a user is added or removed before or
// after it decides whether that user hears of the change. An unknown lobby is ignored.
void SimulatedSteam::tellMembers(std::uint64_t id, const port::CallbackRecord& record) {
    if (Lobby* lobby = findLobby(id))
        for (std::uint64_t member : lobby->members) queueFor(member, record);
}

void SimulatedSteam::addRequestLobbyListResultCountFilter(std::int32_t maxResults) {
    if (call("AddRequestLobbyListResultCountFilter")) resultCountFilter = maxResults;
}

void SimulatedSteam::addRequestLobbyListDistanceFilter(std::int32_t) {
    // Every simulated lobby is near.
    call("AddRequestLobbyListDistanceFilter");
}

// Walks the lobbies in ascending ID order and keeps the public, joinable ones; full lobbies are
// listed too. With a limit of 2 and matching lobbies 10, 20 and 30, the list is 10 and 20 and the
// result says 2.
port::CallHandle SimulatedSteam::requestLobbyList() {
    if (!call("RequestLobbyList")) return 0;
    lobbyList.clear();
    for (const auto& [id, lobby] : lobbies) {
        // Tested before adding, so a limit of 0 gives an empty list.
        if (resultCountFilter >= 0 && lobbyList.size() >= static_cast<std::size_t>(resultCountFilter)) break;
        if (lobby.type == port::LobbyType::Public && lobby.joinable) lobbyList.push_back(id);
    }
    resultCountFilter = -1;
    // Emptied as well as reported empty, so getLobbyByIndex agrees with the count in the result.
    if (faultSwitches.failedCallResults) lobbyList.clear();
    return queueCallResult(port::LobbyMatchList_t{static_cast<std::uint32_t>(lobbyList.size())});
}

std::uint64_t SimulatedSteam::getLobbyByIndex(std::int32_t index) {
    if (!call("GetLobbyByIndex") || index < 0 || static_cast<std::size_t>(index) >= lobbyList.size())
        return 0;
    return lobbyList[static_cast<std::size_t>(index)];
}

std::int32_t SimulatedSteam::getNumLobbyMembers(std::uint64_t id) {
    const Lobby* lobby = call("GetNumLobbyMembers") ? findLobby(id) : nullptr;
    return lobby ? static_cast<std::int32_t>(lobby->members.size()) : 0;
}

std::uint64_t SimulatedSteam::getLobbyMemberByIndex(std::uint64_t id, std::int32_t index) {
    const Lobby* lobby = call("GetLobbyMemberByIndex") ? findLobby(id) : nullptr;
    if (!lobby || index < 0 || static_cast<std::size_t>(index) >= lobby->members.size()) return 0;
    return lobby->members[static_cast<std::size_t>(index)];
}

std::int32_t SimulatedSteam::getLobbyMemberLimit(std::uint64_t id) {
    const Lobby* lobby = call("GetLobbyMemberLimit") ? findLobby(id) : nullptr;
    return lobby ? lobby->memberLimit : 0;
}

std::int32_t SimulatedSteam::getLobbyDataCount(std::uint64_t id) {
    const Lobby* lobby = call("GetLobbyDataCount") ? findLobby(id) : nullptr;
    return lobby ? static_cast<std::int32_t>(lobby->metaData.size()) : 0;
}

bool SimulatedSteam::getLobbyDataByIndex(std::uint64_t id, std::int32_t index, char* key,
                                         std::int32_t keySize, char* value, std::int32_t valueSize) {
    const Lobby* lobby = call("GetLobbyDataByIndex") ? findLobby(id) : nullptr;
    // The sizes must be positive because copy takes one off for the NUL; a size of 0 would wrap
    // round to a huge count.
    if (!lobby || index < 0 || static_cast<std::size_t>(index) >= lobby->metaData.size() || keySize <= 0 ||
        valueSize <= 0)
        return false;
    const auto& [name, text] = lobby->metaData[static_cast<std::size_t>(index)];
    // Cuts text that does not fit and always ends it with a NUL: "abcdef" into 4 bytes becomes
    // "abc". The caller still gets true and is not told of the cut.
    const auto copy = [](const std::string& from, char* to, std::int32_t size) {
        const std::size_t count = std::min(from.size(), static_cast<std::size_t>(size) - 1);
        std::memcpy(to, from.data(), count);
        to[count] = '\0';
    };
    copy(name, key, keySize);
    copy(text, value, valueSize);
    return true;
}

std::string SimulatedSteam::getLobbyData(std::uint64_t id, const std::string& key) {
    const Lobby* lobby = call("GetLobbyData") ? findLobby(id) : nullptr;
    if (!lobby) return "";
    for (const auto& [name, text] : lobby->metaData)
        if (name == key) return text;
    return "";
}

// Only the owner may write; anyone else is ignored silently. An existing key is changed in place,
// so the indices used by getLobbyDataByIndex stay the same, and a new key goes to the end. Members
// are told even if the value is the same as before.
void SimulatedSteam::setLobbyDataAs(std::uint64_t member, std::uint64_t id, const std::string& key,
                                    const std::string& value) {
    Lobby* lobby = findLobby(id);
    if (!lobby || lobby->owner != member) return;
    auto found = std::find_if(lobby->metaData.begin(), lobby->metaData.end(),
                              [&](const auto& entry) { return entry.first == key; });
    if (found != lobby->metaData.end())
        found->second = value;
    else
        lobby->metaData.emplace_back(key, value);
    // Carrying the lobby's ID in both places marks the change as one to the lobby's own data and
    // not to a member's.
    tellMembers(id, port::LobbyDataUpdate_t{id, id, 1});
}

bool SimulatedSteam::setLobbyData(std::uint64_t id, const std::string& key, const std::string& value) {
    if (!call("SetLobbyData")) return false;
    const Lobby* lobby = findLobby(id);
    // Checked here as well because setLobbyDataAs returns nothing, and the caller needs to know
    // whether the write was allowed.
    if (!lobby || lobby->owner != localID) return false;
    setLobbyDataAs(localID, id, key, value);
    return true;
}

void SimulatedSteam::puppetSetLobbyData(std::uint64_t puppet, std::uint64_t id, const std::string& key,
                                        const std::string& value) {
    setLobbyDataAs(puppet, id, key, value);
}

// Affects later entries and listings only: present members stay, and no record is queued.
bool SimulatedSteam::setLobbyJoinable(std::uint64_t id, bool joinable) {
    Lobby* lobby = call("SetLobbyJoinable") ? findLobby(id) : nullptr;
    if (!lobby || lobby->owner != localID) return false;
    lobby->joinable = joinable;
    return true;
}

bool SimulatedSteam::setLobbyType(std::uint64_t id, port::LobbyType type) {
    Lobby* lobby = call("SetLobbyType") ? findLobby(id) : nullptr;
    if (!lobby || lobby->owner != localID) return false;
    lobby->type = type;
    return true;
}

bool SimulatedSteam::requestLobbyData(std::uint64_t id) {
    if (!call("RequestLobbyData") || id == 0) return false;
    // A lobby that does not exist is reported through the record, with 0 in its last field, while
    // the call itself still returns true.
    queueFor(localID, port::LobbyDataUpdate_t{id, id, static_cast<std::uint8_t>(findLobby(id) ? 1 : 0)});
    return true;
}

port::CallHandle SimulatedSteam::createLobby(port::LobbyType type, std::int32_t maxMembers) {
    if (!call("CreateLobby")) return 0;
    // Comes before newLobbyID, so a failed creation leaves no lobby and uses up no ID.
    if (faultSwitches.failedCallResults) return queueCallResult(port::LobbyCreated_t{port::ResultFail, 0});
    const std::uint64_t id = newLobbyID();
    // The creator is owner and first member from the start and needs no enterLobby; the lobby is
    // joinable and has no data yet.
    lobbies[id] = Lobby{id, localID, {localID}, maxMembers, type, true, {}};
    return queueCallResult(port::LobbyCreated_t{port::ResultOK, id});
}

std::uint64_t SimulatedSteam::puppetCreateLobby(std::uint64_t puppet, port::LobbyType type,
                                                std::int32_t limit) {
    const std::uint64_t id = newLobbyID();
    lobbies[id] = Lobby{id, puppet, {puppet}, limit, type, true, {}};
    return id;
}

// Refuses a lobby that is absent, closed to joining or full: with a limit of 2 and two members, a
// third is turned away. Someone already inside gets true, without a second entry or record, if the
// lobby is open and has room.
bool SimulatedSteam::enterLobby(std::uint64_t member, std::uint64_t id) {
    Lobby* lobby = findLobby(id);
    if (!lobby || !lobby->joinable || lobby->members.size() >= static_cast<std::size_t>(lobby->memberLimit))
        return false;
    if (std::find(lobby->members.begin(), lobby->members.end(), member) != lobby->members.end()) return true;
    lobby->members.push_back(member);
    // Sent after the member is added, so the newcomer receives its own entry record too.
    tellMembers(id, port::LobbyChatUpdate_t{id, member, member, port::ChatMemberEntered});
    return true;
}

port::CallHandle SimulatedSteam::joinLobby(std::uint64_t id) {
    if (!call("JoinLobby")) return 0;
    // The fault is tested first, so enterLobby is not run and the members hear nothing.
    const bool entered = !faultSwitches.refuseLobbyEntry && enterLobby(localID, id);
    // A refusal arrives as a call result, with the same code whether the lobby was absent, closed,
    // full or refused by the fault.
    port::LobbyEnter_t record{id, 0, false, entered ? port::ChatRoomEnterSuccess : port::ChatRoomEnterBanned};
    return queueCallResult(record);
}

bool SimulatedSteam::puppetJoinLobby(std::uint64_t puppet, std::uint64_t id) {
    return enterLobby(puppet, id);
}

void SimulatedSteam::leaveLobbyAs(std::uint64_t member, std::uint64_t id) {
    Lobby* lobby = findLobby(id);
    if (!lobby) return;
    auto found = std::find(lobby->members.begin(), lobby->members.end(), member);
    if (found == lobby->members.end()) return;
    // Removed before anyone is told, so the leaver gets no record of its own departure.
    lobby->members.erase(found);
    if (lobby->members.empty()) {
        // The lobby pointer is dead after this, hence the return at once. With nobody left, there
        // is nobody to tell.
        lobbies.erase(id);
        return;
    }
    tellMembers(id, port::LobbyChatUpdate_t{id, member, member, port::ChatMemberLeft});
    // Members are kept in order of entry: if 1, 2 and 3 entered in turn and owner 1 leaves, 2
    // becomes owner. The rest first hear of the departure and then get a data update, by which
    // time getLobbyOwner gives the new owner.
    if (lobby->owner == member) {
        // Ownership passes to the longest-standing member.
        lobby->owner = lobby->members.front();
        tellMembers(id, port::LobbyDataUpdate_t{id, id, 1});
    }
}

void SimulatedSteam::leaveLobby(std::uint64_t id) {
    if (call("LeaveLobby")) leaveLobbyAs(localID, id);
}

void SimulatedSteam::puppetLeaveLobby(std::uint64_t puppet, std::uint64_t id) { leaveLobbyAs(puppet, id); }

std::uint64_t SimulatedSteam::getLobbyOwner(std::uint64_t id) {
    const Lobby* lobby = call("GetLobbyOwner") ? findLobby(id) : nullptr;
    return lobby ? lobby->owner : 0;
}

}  // namespace qor::steam::sim
