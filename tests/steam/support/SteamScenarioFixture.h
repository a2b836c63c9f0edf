/*
 * Gives each test its own folder, scenario file and clock around the one simulator that instance()
 * hands out. The constructor moves the process into the folder, writes the default scenario, names
 * it in the environment, and then resets the simulator and sets its clock. The destructor undoes
 * this. Working folder, environment and simulator belong to the whole process, so two of these
 * fixtures must not be alive at once.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/FakeTimeSource.h"
#include "res/TempFolder.h"
#include "steam/SimulatedSteam.h"

namespace steamtest {

// The scenario below repeats these IDs as text, so a change here needs the same change there. They
// lie above 2^53, where a double no longer holds every integer.
inline constexpr std::uint64_t Local = 76561198000000001ull;
inline constexpr std::uint64_t Ann = 76561198000000002ull;
inline constexpr std::uint64_t Bo = 76561198000000003ull;
inline constexpr std::uint64_t Cy = 76561198000000004ull;
inline constexpr std::uint64_t Stranger = 76561198000000009ull;
inline constexpr std::uint64_t LobbyA = 109775240000000101ull;
inline constexpr std::uint64_t LobbyB = 109775240000000102ull;
inline constexpr std::uint64_t LobbyEmpty = 109775240000000103ull;
inline constexpr std::uint64_t LobbyPrivate = 109775240000000104ull;
inline constexpr std::uint32_t AppID = 480;

// Ann and Bo play this game in LobbyB (private to the list), Cy plays another game;
// LobbyA is public with Stranger, LobbyEmpty has no members.
inline const char* const DefaultScenario = R"({
    "appID": 480,
    "installFolder": "/opt/glassmeadow",
    "localUser": {"steamID": "76561198000000001", "personaName": "Local"},
    "friends": [
        {"steamID": "76561198000000002", "personaName": "Ann",
         "gamePlayed": {"appID": 480, "lobbyID": "109775240000000104"}},
        {"steamID": "76561198000000003", "personaName": "Bo",
         "gamePlayed": {"appID": 480, "lobbyID": "109775240000000104"}},
        {"steamID": "76561198000000004", "personaName": "Cy",
         "gamePlayed": {"appID": 999, "lobbyID": "109775240000000101"}},
    ],
    "lobbies": [
        {"lobbyID": "109775240000000101", "members": ["76561198000000009"], "memberLimit": 4,
         "metaData": {"name": "first", "mode": "coop"}},
        {"lobbyID": "109775240000000102", "members": ["76561198000000009", "76561198000000004"]},
        {"lobbyID": "109775240000000103", "members": [], "memberLimit": 2},
        {"lobbyID": "109775240000000104", "members": ["76561198000000002", "76561198000000003"],
         "type": 1, "metaData": {"name": "friends"}},
    ],
})";

// A temporary working folder holding a scenario file that the environment names, and a
// fresh simulated Steam on a fake clock.
class SteamScenarioTest : public ::testing::Test {
protected:
    // The old working folder is read in the initializer, before the body leaves it. File and
    // variable are in place before reset(), and the clock is set after it; setenv copies the path,
    // so the temporary string may go.
    SteamScenarioTest() : previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder.path);
        writeScenario(DefaultScenario);
        setenv(qor::steam::sim::SimulatedSteam::ScenarioVariable, (folder / "scenario.json").c_str(), 1);
        qor::steam::sim::SimulatedSteam::reset();
        sim().setClock(clock);
    }
    ~SteamScenarioTest() override {
        qor::steam::sim::SimulatedSteam::reset();
        unsetenv(qor::steam::sim::SimulatedSteam::ScenarioVariable);
        std::filesystem::current_path(previous);
    }

    void writeScenario(const std::string& json) { writeFile("scenario.json", json); }
    // Replaces an existing file. The unnamed stream closes at the end of the statement, so the
    // bytes are written out before this returns.
    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // Keeps whitespace and line ends as they are; a file that cannot be opened gives an empty
    // string.
    std::string readFile(const std::string& name) {
        std::ifstream file(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static qor::steam::sim::SimulatedSteam& sim() { return qor::steam::sim::SimulatedSteam::instance(); }

    // Declared first, so destroyed last, after the destructor body has left the folder.
    res::testing::TempFolder folder;
    std::filesystem::path previous;
    FakeTimeSource clock;
};

}  // namespace steamtest
