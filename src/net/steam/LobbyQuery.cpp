/*
 * Collects lobbies from two asynchronous sources and reports them once. submit starts the filtered
 * list and then asks for the data of lobbies that friends are in, whose IDs wait in
 * pendingFriendLobbies. Usable answers go through addResultIfValid, which merges duplicates;
 * runCallbackIfDone then calls the result function once the list has arrived and no friend lobby
 * is pending. The callbacks capture this, so the query must stay alive at its address until then.
 */
#include "net/steam/LobbyQuery.h"

#include <algorithm>
#include <array>

#include "foundation/StringUtils.h"
#include "net/steam/SteamAPI.h"
#include "steam/SteamPort.h"

namespace qor::steam {

void LobbyQuery::submit(ResultFunction function) {
    if (submitted) return;
    submitted = true;
    // Has to be callable, because runCallbackIfDone calls it without a check.
    resultCallback = std::move(function);
    port::SteamPort& steam = port::getSteamPort();
    // Steam applies these filters to the next list request, so they have to come before
    // requestLobbyList.
    steam.addRequestLobbyListResultCountFilter(parameters.resultLimit);
    steam.addRequestLobbyListDistanceFilter(parameters.distanceLimit);
    const port::CallHandle handle = steam.requestLobbyList();
    lobbyListCallback = steamAPI.awaitCallResult<port::LobbyMatchList_t>(
        handle, [this](const port::LobbyMatchList_t* list) { onLobbyList(list); });
    requestFriendLobbies();
}

void LobbyQuery::requestFriendLobbies() {
    port::SteamPort& steam = port::getSteamPort();
    const std::uint32_t appID = steamAPI.getAppID();
    const std::int32_t count = steam.getFriendCount(port::FriendFlagImmediate);
    // Without a usable friend count the query rests on the lobby list alone.
    if (count < 0) return;
    // Registered before the first request, so that no answer can arrive without a listener.
    lobbyDataCallback = steamAPI.addCallback<port::LobbyDataUpdate_t>(
        [this](const port::LobbyDataUpdate_t* update) { onLobbyData(*update); });
    for (std::int32_t index = 0; index < count; ++index) {
        const std::uint64_t friendID = steam.getFriendByIndex(index, port::FriendFlagImmediate);
        port::FriendGameInfo game;
        // The low 24 bits of a game ID hold the app ID: 0x020001E0 & 0xFFFFFF gives 0x1E0, which
        // is app 480. A friend in another game, or in this one without a lobby, is passed over.
        if (steam.getFriendGamePlayed(friendID, game) && (game.gameID & 0xFFFFFFu) == appID &&
            game.lobbyID != 0)
            requestFriendLobby(game.lobbyID);
    }
}

void LobbyQuery::requestFriendLobby(std::uint64_t lobbyID) {
    // Two friends in the same lobby lead to one request; the second insert reports false.
    if (!pendingFriendLobbies.insert(lobbyID).second) return;
    port::getSteamPort().requestLobbyData(lobbyID);
}

void LobbyQuery::onLobbyList(const port::LobbyMatchList_t* list) {
    // A failed list counts as an empty one, so the friend lobbies are still reported.
    const std::uint32_t count = list ? list->lobbiesMatching : 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        Result result = getResultByIndex(index);
        if (result.players != 0)
            addResultIfValid(std::move(result), false);
        else
            logger.trace("Lobby {} is empty, skipping...", result.lobbyID);
    }
    lobbyListReceived = true;
    runCallbackIfDone();
}

void LobbyQuery::onLobbyData(const port::LobbyDataUpdate_t& update) {
    // erase comes first so that a failed answer also leaves the pending set; otherwise the query
    // would keep waiting for it. It returns 0 for a lobby that was not asked for, and such an
    // update adds nothing.
    if (pendingFriendLobbies.erase(update.lobbyID) != 0 && update.success != 0) {
        Result result = getResultForLobbyID(update.lobbyID);
        result.isFriend = true;
        if (result.players != 0)
            addResultIfValid(std::move(result), true);
        else
            logger.trace("Lobby {} is empty, skipping...", result.lobbyID);
    }
    runCallbackIfDone();
}

void LobbyQuery::addResultIfValid(Result result, bool override) {
    if (result.players == 0) {
        logger.trace("Lobby {} is empty, skipping...", result.lobbyID);
        return;
    }
    logger.trace("Trying to add lobby {} to results list", result.lobbyID);
    if (knownLobbies.count(result.lobbyID) != 0) {
        // A friend's result replaces a listed one, but a listed one does not replace a friend's,
        // so isFriend ends up set whichever answer arrives first.
        if (!override) {
            logger.trace("Lobby {} already exists, skipping...", result.lobbyID);
            return;
        }
        logger.trace("Lobby {} already exists, overriding...", result.lobbyID);
        auto found = std::find_if(results.begin(), results.end(),
                                  [&](const Result& known) { return known.lobbyID == result.lobbyID; });
        if (found != results.end()) *found = std::move(result);
        return;
    }
    logger.trace("Added lobby {} to results list", result.lobbyID);
    knownLobbies.insert(result.lobbyID);
    results.push_back(std::move(result));
}

void LobbyQuery::runCallbackIfDone() {
    if (!lobbyListReceived || !pendingFriendLobbies.empty()) return;
    std::vector<Result> done = std::move(results);
    results.clear();
    // Reset before the call, so that a later data update for some other lobby cannot run the
    // function a second time.
    lobbyListReceived = false;
    resultCallback(std::move(done));
}

std::map<std::string, std::string> LobbyQuery::getLobbyMetaData(std::uint64_t lobbyID) {
    port::SteamPort& steam = port::getSteamPort();
    std::map<std::string, std::string> metaData;
    std::array<char, 255> key{};
    std::vector<char> value(8192);
    for (std::int32_t index = 0; index < steam.getLobbyDataCount(lobbyID); ++index) {
        // A pair that cannot be read counts as an empty key with an empty value.
        key.fill('\0');
        // Removes the previous pair's text, which would otherwise be taken for this pair's if the
        // read fails.
        std::fill(value.begin(), value.end(), '\0');
        steam.getLobbyDataByIndex(lobbyID, index, key.data(), static_cast<std::int32_t>(key.size()),
                                  value.data(), static_cast<std::int32_t>(value.size()));
        metaData[StringUtils::fromMaxSizeBuffer(key.data(), key.size())] =
            StringUtils::fromMaxSizeBuffer(value.data(), value.size());
    }
    return metaData;
}

LobbyQuery::Result LobbyQuery::getResultForLobbyID(std::uint64_t lobbyID) const {
    port::SteamPort& steam = port::getSteamPort();
    Result result{lobbyID, steam.getNumLobbyMembers(lobbyID), steam.getLobbyMemberLimit(lobbyID),
                  getLobbyMetaData(lobbyID), false};
    logger.trace("Found lobby {} with {}/{} players", lobbyID, result.players, result.maxPlayers);
    return result;
}

LobbyQuery::Result LobbyQuery::getResultByIndex(std::uint32_t index) const {
    return getResultForLobbyID(port::getSteamPort().getLobbyByIndex(static_cast<std::int32_t>(index)));
}

}  // namespace qor::steam
