#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cfg/ConfigFile.h"
#include "steam/SteamTypes.h"

namespace qor::steam::sim {

struct ScenarioUser {
    std::uint64_t steamID = 0;
    std::string personaName;
    std::int32_t personaState = 1;
    std::vector<std::pair<std::string, std::string>> richPresence;
    std::optional<port::FriendGameInfo> gamePlayed;
};

struct ScenarioLobby {
    std::uint64_t lobbyID = 0;
    std::uint64_t owner = 0;
    std::vector<std::uint64_t> members;
    std::int32_t memberLimit = 0;
    port::LobbyType type = port::LobbyType::Public;
    bool joinable = true;
    std::vector<std::pair<std::string, std::string>> metaData;
};

// What the simulated Steam starts from: the local user, the friends, the lobbies, the
// application's install folder and the AppID used when "steam_appid.txt" is missing.
struct SteamScenario {
    ScenarioUser localUser;
    std::vector<ScenarioUser> friends;
    std::vector<ScenarioLobby> lobbies;
    std::uint32_t appID = 0;
    std::string installFolder;

    // Scenario files are read like configuration files: a regular file of at most this size.
    static constexpr std::size_t MaxFileSize = cfg::MaxConfigFileSize;

    // Throws Error naming the fault when the text is no valid scenario.
    static SteamScenario parse(const std::string& json);
    static SteamScenario load(const std::string& path);
};

// A Steam ID as text: unsigned decimal, nothing else, not 0.
std::optional<std::uint64_t> parseSteamID(const std::string& text);

}  // namespace qor::steam::sim
