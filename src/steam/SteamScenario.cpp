/*
 * Turns scenario JSON into a SteamScenario and checks the values as it reads them. load fetches
 * the text within MaxFileSize and hands it to parse, which uses readUser for the local user and
 * the friends and readLobby for the lobbies; both build on the small typed readers above them. The
 * first fault throws an Error that names the field or the offset, so a caller never gets a
 * half-filled scenario. Members with unknown names are ignored.
 */
#include "steam/SteamScenario.h"

#include <charconv>
#include <limits>

#include "cfg/ConfigFile.h"
#include "cfg/JSONParse.h"
#include "foundation/Error.h"

namespace qor::steam::sim {

namespace {

using Value = rapidjson::Value;

// FindMember needs an object, so callers check IsObject first. Null means the name is absent; a
// member whose value is JSON null is still found, and then fails its reader's type check.
const Value* member(const Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// A missing member, a JSON number and malformed text all end in the same error.
std::uint64_t requireSteamID(const Value& object, const char* name, const std::string& where) {
    const Value* value = member(object, name);
    std::optional<std::uint64_t> id;
    if (value && value->IsString()) id = parseSteamID(value->GetString());
    if (!id) throw Error(where + "." + name + " must be a Steam ID in decimal text");
    return *id;
}

std::string optionalString(const Value& object, const char* name, const std::string& where) {
    const Value* value = member(object, name);
    if (!value) return {};
    if (!value->IsString()) throw Error(where + "." + name + " must be text");
    return value->GetString();
}

// Both bounds are inclusive, and the fallback is returned without a range check. IsInt64 has to
// come first because GetInt64 may only be called on a value that passes it.
std::int64_t optionalInt(const Value& object, const char* name, std::int64_t fallback, std::int64_t low,
                         std::int64_t high, const std::string& where) {
    const Value* value = member(object, name);
    if (!value) return fallback;
    if (!value->IsInt64() || value->GetInt64() < low || value->GetInt64() > high)
        throw Error(where + "." + name + " must be a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
    return value->GetInt64();
}

// Pairs keep the order of the document. A missing member gives an empty list, while a single value
// that is not text rejects the whole object.
std::vector<std::pair<std::string, std::string>> textPairs(const Value& object, const char* name,
                                                           const std::string& where) {
    std::vector<std::pair<std::string, std::string>> pairs;
    const Value* value = member(object, name);
    if (!value) return pairs;
    if (!value->IsObject()) throw Error(where + "." + name + " must be an object of texts");
    for (const auto& entry : value->GetObject()) {
        if (!entry.value.IsString()) throw Error(where + "." + name + " must be an object of texts");
        pairs.emplace_back(entry.name.GetString(), entry.value.GetString());
    }
    return pairs;
}

const Value& requireArray(const Value& object, const char* name) {
    // Static, so that a missing member can be returned by reference and loops over no entries.
    static const Value empty(rapidjson::kArrayType);
    const Value* value = member(object, name);
    if (!value) return empty;
    if (!value->IsArray()) throw Error(std::string(name) + " must be an array");
    return *value;
}

ScenarioUser readUser(const Value& value, const std::string& where) {
    if (!value.IsObject()) throw Error(where + " must be an object");
    ScenarioUser user;
    user.steamID = requireSteamID(value, "steamID", where);
    user.personaName = optionalString(value, "personaName", where);
    user.personaState = static_cast<std::int32_t>(optionalInt(value, "personaState", 1, 0, 7, where));
    user.richPresence = textPairs(value, "richPresence", where);
    // Without this member the optional stays empty. An empty object still sets it, with gameID and
    // lobbyID both 0.
    if (const Value* game = member(value, "gamePlayed")) {
        if (!game->IsObject()) throw Error(where + ".gamePlayed must be an object");
        port::FriendGameInfo info;
        info.gameID = static_cast<std::uint64_t>(optionalInt(
            *game, "appID", 0, 0, std::numeric_limits<std::uint32_t>::max(), where + ".gamePlayed"));
        // Asked for only when present, since requireSteamID throws on a missing member. Absence is
        // the one way to get 0 here, because the text "0" is refused.
        if (member(*game, "lobbyID")) info.lobbyID = requireSteamID(*game, "lobbyID", where + ".gamePlayed");
        user.gamePlayed = info;
    }
    return user;
}

ScenarioLobby readLobby(const Value& value, const std::string& where) {
    if (!value.IsObject()) throw Error(where + " must be an object");
    ScenarioLobby lobby;
    lobby.lobbyID = requireSteamID(value, "lobbyID", where);
    for (const Value& entry : requireArray(value, "members").GetArray()) {
        const std::optional<std::uint64_t> id =
            entry.IsString() ? parseSteamID(entry.GetString()) : std::nullopt;
        if (!id) throw Error(where + ".members must hold Steam IDs in decimal text");
        lobby.members.push_back(*id);
    }
    // Has to follow the member loop: without an owner the first member takes the role, so members
    // "11" and "22" give owner 11. An empty lobby gets 0.
    lobby.owner = member(value, "owner") ? requireSteamID(value, "owner", where)
                                         : (lobby.members.empty() ? 0 : lobby.members.front());
    lobby.memberLimit = static_cast<std::int32_t>(optionalInt(value, "memberLimit", 4, 1, 250, where));
    // The range 0 to 3 keeps the cast within the declared LobbyType values; the default 2 is
    // Public.
    lobby.type = static_cast<port::LobbyType>(optionalInt(value, "type", 2, 0, 3, where));
    if (const Value* joinable = member(value, "joinable")) {
        if (!joinable->IsBool()) throw Error(where + ".joinable must be true or false");
        lobby.joinable = joinable->GetBool();
    }
    lobby.metaData = textPairs(value, "metaData", where);
    return lobby;
}

}  // namespace

// from_chars skips no spaces and takes no sign for an unsigned type. "12a" stops at the letter, so
// rest is not end and the text is refused; 18446744073709551616, which is 2 to the power 64, is
// refused as out of range. Leading zeros pass: "007" gives 7.
std::optional<std::uint64_t> parseSteamID(const std::string& text) {
    std::uint64_t id = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, id);
    if (text.empty() || error != std::errc() || rest != end || id == 0) return std::nullopt;
    return id;
}

SteamScenario SteamScenario::parse(const std::string& json) {
    // Values read below point into this document, so whatever the scenario keeps is copied out
    // before the function returns.
    rapidjson::Document document;
    if (const auto error = cfg::parseJSON(document, json.data(), json.size()))
        throw Error("invalid JSON at offset " + std::to_string(error->offset) + ": " + error->description);
    if (!document.IsObject()) throw Error("the scenario must be a JSON object");
    SteamScenario scenario;
    const Value* local = member(document, "localUser");
    if (!local) throw Error("localUser is missing");
    scenario.localUser = readUser(*local, "localUser");
    // The current size is the index of the entry being read, since push_back runs after readUser:
    // a fault in the third friend is reported under friends[2].
    for (const Value& entry : requireArray(document, "friends").GetArray())
        scenario.friends.push_back(
            readUser(entry, "friends[" + std::to_string(scenario.friends.size()) + "]"));
    for (const Value& entry : requireArray(document, "lobbies").GetArray())
        scenario.lobbies.push_back(
            readLobby(entry, "lobbies[" + std::to_string(scenario.lobbies.size()) + "]"));
    // The upper bound is the largest 32-bit value, so the cast cannot cut anything off.
    scenario.appID = static_cast<std::uint32_t>(
        optionalInt(document, "appID", 0, 0, std::numeric_limits<std::uint32_t>::max(), "scenario"));
    scenario.installFolder = optionalString(document, "installFolder", "scenario");
    return scenario;
}

SteamScenario SteamScenario::load(const std::string& path) {
    return parse(cfg::readConfigFile(path, MaxFileSize));
}

}  // namespace qor::steam::sim
