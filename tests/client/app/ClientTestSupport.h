#pragma once

// A client in a fresh temporary home and working folder holding the example game's
// configuration and a probe script, with the simulated Steam reset for each test.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <SFML/Window/Context.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "game/AppTestSupport.h"
#include "gui3/core/GlDriverPin.h"
#include "net/steam/SteamAPI.h"
#include "steam/SimulatedSteam.h"

namespace clienttest {

namespace fsys = std::filesystem;

// Logs every event as "event N"; exits on the given tick (0: never).
inline std::string probeScript(int exitTick, const std::string& extra = "") {
    return extra + R"(
local ticks = 0
bridge.script.setEventFunction(function(event)
    bridge.core.log(2, "Probe", "event " .. event)
    if event == 1 then
        ticks = ticks + 1
        if ticks == )" +
           std::to_string(exitTick) + R"( then bridge.core.exit() end
    end
end)
return true
)";
}

class ClientTest : public game::testing::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        {
            // The drivers load with the first context; pinned, they outlive the last one.
            sf::Context context;
            gltest::pinLoadedDrivers();
        }
        unsetenv(qor::steam::sim::SimulatedSteam::ScenarioVariable);
        qor::steam::sim::SimulatedSteam::reset();
        qor::steam::SteamAPI::resetProcessState();
        fsys::copy_file(fsys::path(GM_SOURCE_DIR) / "examples/echo/config.json", work() / "config.json");
        writeScript("probe", probeScript(3));
    }
    void TearDown() override { unsetenv(qor::steam::sim::SimulatedSteam::ScenarioVariable); }

    fsys::path work() { return home().workFolder(); }
    void writeScript(const std::string& name, const std::string& code) {
        game::testing::writeFile((work() / "scripts" / (name + ".lua")).string(), code);
    }
    // The game's main configuration with one key of "qor.game" replaced by raw JSON.
    void setGameKey(const std::string& key, const std::string& json) {
        const std::string path = (work() / "config.json").string();
        std::string text = game::testing::readFile(path);
        const std::string marker = "\"game\": {";
        text.insert(text.find(marker) + marker.size(), "\n      \"" + key + "\": " + json + ",");
        game::testing::writeFile(path, text);
    }
    void useSteamScenario() {
        const std::string scenario = (work() / "scenario.json").string();
        game::testing::writeFile(scenario, R"({"appID": 480,
            "localUser": {"steamID": "76561198000000001", "personaName": "Me", "personaState": 1}})");
        setenv(qor::steam::sim::SimulatedSteam::ScenarioVariable, scenario.c_str(), 1);
    }
    static int steamCalls(const std::string& call) {
        return qor::steam::sim::SimulatedSteam::instance().callCount(call);
    }

    std::vector<std::string> probeArguments(std::vector<std::string> more = {}) {
        more.insert(more.begin(), {"Glassmeadow", "-cqor.game.assets.scripts.init=probe"});
        return more;
    }
};

// Counts the user configuration file's saves (written whole or renamed into place).
class SaveCounter {
public:
    explicit SaveCounter(const std::string& folder) : fd(inotify_init1(IN_NONBLOCK)) {
        fsys::create_directories(folder);
        inotify_add_watch(fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveCounter() { close(fd); }
    SaveCounter(const SaveCounter&) = delete;
    SaveCounter& operator=(const SaveCounter&) = delete;

    int count(const std::string& name) {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = read(fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && name == event->name) ++saves;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return saves;
    }

private:
    int fd;
    int saves = 0;
};

}  // namespace clienttest
