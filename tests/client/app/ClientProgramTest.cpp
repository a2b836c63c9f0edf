// The program as ./run.sh starts it on a display (its build step skipped), on copies of the
// example games with its own HOME and XDG folders and OpenAL's null output.
#include <X11/keysym.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Network/UdpSocket.hpp>
#include <SFML/Window/Context.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowFinder.h"
#include "gui3/core/GuiTestSupport.h"
#include "support/ChildProcess.h"
#include "support/GlDrivers.h"
#include "support/TempFolder.h"

namespace {

namespace fsys = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* title = "Glassmeadow echo";

unsigned short freeUdpPort() {
    sf::UdpSocket socket;
    socket.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost);
    return socket.getLocalPort();
}

// The OpenGL drivers that a context loads here, as an LD_PRELOAD list. The driver is unloaded
// when the program's last context goes; the leak checker then reports what the driver still
// held from an unknown module. Preloaded, it stays until the end and its leaks are named.
std::string glDriverPreload() {
    sf::Context context;
    std::string list;
    for (const std::string& driver : testsupport::LoadedGlDrivers())
        list += (list.empty() ? "" : ":") + driver;
    return list;
}

// Error lines other than the window layer's note that Xvfb's GL cannot switch vertical sync.
bool hasErrorLines(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Setting vertical sync not supported") != std::string::npos) continue;
        if (line.find("[error]") != std::string::npos || line.find("[critical]") != std::string::npos ||
            line.find("ERROR") != std::string::npos)
            return true;
    }
    return false;
}

class ClientProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display";
        fsys::copy_file(fsys::path(GM_SOURCE_DIR) / "run.sh", root / "run.sh");
        fsys::create_directories(game);
        fsys::copy(fsys::path(GM_SOURCE_DIR) / "examples/echo", game, fsys::copy_options::recursive);
        fsys::copy(fsys::path(GM_SOURCE_DIR) / "examples/dungeon", dungeon, fsys::copy_options::recursive);
        fsys::create_directories(home);
        preload = glDriverPreload();
    }
    void TearDown() override {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), (root / "run.sh").string());
        arguments.push_back("-cecho.port=" + std::to_string(freeUdpPort()));
        testsupport::ChildSettings settings{std::move(arguments), "", (root / "output.txt").string(),
                                            home.string(), environment};
        settings.environment.emplace_back("GLASSMEADOW_BIN", GLASSMEADOW_BIN);
        settings.environment.emplace_back("OSSARLEVEL_LIB", OSSARLEVEL_LIB);
        settings.environment.emplace_back("ALSOFT_DRIVERS", "null");
        settings.environment.emplace_back("LSAN_OPTIONS",
                                          "suppressions=" + std::string(GM_LEAK_SUPPRESSIONS));
        if (!preload.empty()) {
            const char* asan = std::getenv("ASAN_OPTIONS");
            settings.environment.emplace_back("LD_PRELOAD", preload);
            settings.environment.emplace_back("ASAN_OPTIONS",
                                              std::string(asan ? asan : "") + ":verify_asan_link_order=0");
        }
        pid = testsupport::spawnChild(std::move(settings));
    }

    // The exit code, or -1 when the program did not end within the time.
    int wait(std::chrono::milliseconds limit = 60s) {
        const int code = testsupport::waitForChild(pid, limit);
        pid = -1;
        return code;
    }

    // The game's window once it is open, or 0 when it does not open within the time.
    static sf::WindowHandle awaitWindow() {
        sf::WindowHandle window = 0;
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (window == 0 && std::chrono::steady_clock::now() < end) {
            window = clienttest::findTopLevelWindow(title);
            std::this_thread::sleep_for(50ms);
        }
        return window;
    }

    std::string output() const {
        std::ifstream in(root / "output.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testsupport::TempFolder folder;
    fsys::path root = folder.path;
    fsys::path game = root / "examples/echo";
    fsys::path dungeon = root / "examples/dungeon";
    fsys::path home = root / "home";
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    std::string preload;
    pid_t pid = -1;
};

// The game frame: the largest rectangle of the game's ratio centred in the picture.
struct Frame {
    float left, top, scale;
    sf::Vector2u at(float x, float y) const {
        return {static_cast<unsigned int>(left + x * scale), static_cast<unsigned int>(top + y * scale)};
    }
};

Frame frameIn(sf::Vector2u picture, sf::Vector2f game = {480, 270}) {
    const float scale = std::min(picture.x / game.x, picture.y / game.y);
    return {(picture.x - game.x * scale) / 2, (picture.y - game.y * scale) / 2, scale};
}

TEST_F(ClientProgramTest, ScreenshotRunDrawsTheBackgroundAndTheTexturedQuadAndExits) {
    const std::string shot = (root / "shot.png").string();
    start({"-cecho.screenshot=" + shot});
    ASSERT_EQ(wait(), 0) << output();
    EXPECT_FALSE(hasErrorLines(output())) << output();

    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(shot)) << output();
    const Frame frame = frameIn(image.getSize());
    const sf::Color background(0x14, 0x3C, 0x28), red(200, 40, 40), blue(40, 80, 200);
    for (const auto& [x, y] :
         std::vector<std::pair<float, float>>{{10, 10}, {470, 260}, {240, 30}, {100, 135}})
        EXPECT_EQ(image.getPixel(frame.at(x, y).x, frame.at(x, y).y), background) << x << "," << y;
    EXPECT_EQ(image.getPixel(frame.at(200, 135).x, frame.at(200, 135).y), red);
    EXPECT_EQ(image.getPixel(frame.at(280, 135).x, frame.at(280, 135).y), blue);
}

// A virtual display started without -noreset: it resets whenever its last client leaves.
// It picks a free display number and writes it, and a line for every client that connects
// or disconnects, to its output.
class ResettingDisplay {
public:
    explicit ResettingDisplay(const fsys::path& folder) : output(folder / "xvfb.txt") {
        if (!fsys::exists(program)) return;
        pid = testsupport::spawnChild(
            {{program, "-displayfd", "1", "-audit", "2", "-screen", "0", "640x480x24", "-nolisten", "tcp"},
             "",
             output.string(),
             folder.string(),
             {}});
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (number.empty() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(20ms);
            for (const std::string& line : lines())
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) number = line;
        }
    }
    ~ResettingDisplay() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        testsupport::waitForChild(pid, 10s);
    }
    ResettingDisplay(const ResettingDisplay&) = delete;
    ResettingDisplay& operator=(const ResettingDisplay&) = delete;

    // ":N", or "" when the server did not start.
    std::string name() const { return number.empty() ? std::string() : ":" + number; }

    // The whole lines of the output so far.
    std::vector<std::string> lines() const {
        std::ifstream in(output);
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line) && in.good();) result.push_back(line);
        return result;
    }

    // How often the clients of the lines from the given one on all left (each time the
    // server resets), once they are all gone again; -1 when they are not within the time.
    int resetsFrom(std::size_t first) const {
        const auto end = std::chrono::steady_clock::now() + 10s;
        do {
            const std::vector<std::string> all = lines();
            int clients = 0, resets = 0;
            for (std::size_t i = first; i < all.size(); ++i) {
                if (all[i].find(" connected from ") != std::string::npos) ++clients;
                if (all[i].ends_with(" disconnected") && --clients == 0) ++resets;
            }
            if (clients == 0) return resets;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < end);
        return -1;
    }

private:
    const std::string program = "/usr/bin/Xvfb";
    fsys::path output;
    pid_t pid = -1;
    std::string number;
};

// Only the client's end may leave the display without clients: a reset while it starts
// makes the window layer's connection fail, which ends the process.
TEST_F(ClientProgramTest, StartsAndStopsOnADisplayThatResetsWhenItsLastClientLeaves) {
    const ResettingDisplay display(root);
    if (display.name().empty()) GTEST_SKIP() << "needs Xvfb";
    environment = {{"DISPLAY", display.name()}};
    for (int run = 0; run < 4; ++run) {
        const std::size_t first = display.lines().size();
        start({"-cecho.screenshot=" + (root / "shot.png").string()});
        ASSERT_EQ(wait(), 0) << "run " << run << "\n" << output();
        EXPECT_FALSE(hasErrorLines(output())) << "run " << run << "\n" << output();
        EXPECT_EQ(display.resetsFrom(first), 1) << "run " << run;
    }
}

TEST_F(ClientProgramTest, WindowManagerCloseEndsTheClientAndSavesTheUserConfiguration) {
    start({});
    const sf::WindowHandle window = awaitWindow();
    ASSERT_NE(window, 0u) << output();
    // Frames have run by now; the close request arrives between two of them.
    std::this_thread::sleep_for(500ms);
    guitest::XEventPoster(window).deleteWindow();
    ASSERT_EQ(wait(), 0) << output();
    EXPECT_FALSE(hasErrorLines(output())) << output();
    EXPECT_NE(output().find("Echo server cleaning up"), std::string::npos) << output();

    std::ifstream userConfig(home / "Pulsevane/userconfig.json");
    std::stringstream text;
    text << userConfig.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    EXPECT_FALSE(text.str().empty());
    EXPECT_FALSE(document.HasParseError()) << text.str();
}

// The first SIGTERM or SIGINT ends the client as closing its window does: the clean-up event,
// the settings saved, exit code 0.
TEST_F(ClientProgramTest, ASignalEndsTheClientAsClosingItsWindowDoes) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        fsys::remove_all(home);
        start({});
        ASSERT_NE(awaitWindow(), 0u) << output();
        std::this_thread::sleep_for(500ms);
        ::kill(pid, signal);
        ASSERT_EQ(wait(), 0) << output();
        EXPECT_FALSE(hasErrorLines(output())) << output();
        EXPECT_NE(output().find("Echo server cleaning up"), std::string::npos) << output();
        std::ifstream userConfig(home / "Pulsevane/userconfig.json");
        EXPECT_TRUE(userConfig.good()) << output();
    }
}

// A second signal ends the client at once, even while its clean-up is still running.
TEST_F(ClientProgramTest, ASecondSignalEndsTheClientAtOnce) {
    std::ofstream(game / "scripts/stuck.lua") << R"(
bridge.script.setEventFunction(function(event)
    if event == 2 then
        local marker = io.open("cleaning-up", "w")
        marker:close()
        local deadline = os.time() + 60
        while os.time() < deadline do end
    end
end)
return true
)";
    start({"-cqor.game.assets.scripts.init=stuck"});
    ASSERT_NE(awaitWindow(), 0u) << output();
    std::this_thread::sleep_for(500ms);
    ::kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!fsys::exists(game / "cleaning-up") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(fsys::exists(game / "cleaning-up")) << output();
    ::kill(pid, SIGTERM);
    EXPECT_EQ(wait(10s), 128 + SIGTERM) << output();
}

// A configuration without the "qor" object ends the client with one error line that shows at
// the default verbosity.
TEST_F(ClientProgramTest, AConfigurationWithoutTheQorObjectIsNamedAsTheReason) {
    for (const std::string config : {"[]", "null", R"({"qor": "x"})"}) {
        SCOPED_TRACE(config);
        std::ofstream(game / "config.json", std::ios::binary) << config;
        start({});
        EXPECT_EQ(wait(), 1) << output();
        const std::string text = output();
        EXPECT_NE(text.find("] [error] Error loading config file 'config.json': it holds no \"qor\" object"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("Missing configuration entry"), std::string::npos) << text;
    }
}

// Sources that the clean-up event mounts go before the scripts' state closes: after F5 the
// new scripts do not reach the old function, and closing the window ends the client normally.
TEST_F(ClientProgramTest, SourcesMountedDuringCleanUpDoNotOutliveTheScripts) {
    std::ofstream(game / "scripts/probe.lua") << R"(
local told = false
bridge.script.setEventFunction(function(k)
    if k == 1 and not told then
        told = true
        bridge.core.log(2, "Probe", "virtual " .. tostring(bridge.res.resourceExists("zz/virtual.txt")))
    elseif k == 2 then
        bridge.res.addFunctionSource("late", "zz", 0, function(r) r.exists = true end)
        bridge.res.addDirectorySource("later", "", 0, "images", false, false)
    end
end)
return true
)";
    const auto told = [this](int times) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < end) {
            const std::string text = output();
            int found = 0;
            for (std::size_t at = text.find("virtual false"); at != std::string::npos;
                 at = text.find("virtual false", at + 1))
                ++found;
            if (found >= times) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    };
    start({"-cqor.game.assets.scripts.init=probe"});
    const sf::WindowHandle window = awaitWindow();
    ASSERT_NE(window, 0u) << output();
    ASSERT_TRUE(told(1)) << output();
    guitest::XEventPoster poster(window);
    poster.key(true, XK_F5);
    poster.key(false, XK_F5);
    EXPECT_TRUE(told(2)) << output();
    poster.deleteWindow();
    ASSERT_EQ(wait(), 0) << output();
    EXPECT_FALSE(hasErrorLines(output())) << output();
}

TEST_F(ClientProgramTest, WithASteamScenarioAndSteamEnabledTheAppIDFileIsWritten) {
    const std::string scenario = (root / "scenario.json").string();
    std::ofstream(scenario)
        << R"({"appID": 480, "localUser": {"steamID": "76561198000000001", "personaName": "Me"}})";
    environment = {{"GLASSMEADOW_STEAM_SCENARIO", scenario}};
    start({"-cqor.game.steam.enabled=true", "-cqor.game.steam.appID=480",
           "-cecho.screenshot=" + (root / "shot.png").string()});
    ASSERT_EQ(wait(), 0) << output();
    std::ifstream appID(game / "steam_appid.txt");
    std::string text;
    appID >> text;
    EXPECT_EQ(text, "480") << output();
    EXPECT_FALSE(hasErrorLines(output())) << output();
}

TEST_F(ClientProgramTest, RunningAFolderWithoutConfigurationIsRefused) {
    start({"--game", (root / "nowhere").string()});
    EXPECT_EQ(wait(), 2) << output();
    EXPECT_NE(output().find("holds no config.json"), std::string::npos) << output();
}

// The dungeon example loads the level library through the FFI and draws the floor as coloured
// quads: the picture shows its floor, wall and enemy colours inside the game frame.
TEST_F(ClientProgramTest, DungeonExampleDrawsAGeneratedFloor) {
    const std::string shot = (root / "dungeon.png").string();
    start({"--game", dungeon.string(), "-cdungeon.screenshot=" + shot});
    ASSERT_EQ(wait(), 0) << output();
    EXPECT_FALSE(hasErrorLines(output())) << output();
    EXPECT_NE(output().find("Seed 1 zone 1 floor 1: "), std::string::npos) << output();

    sf::Image image;
    ASSERT_TRUE(image.loadFromFile(shot)) << output();
    const Frame frame = frameIn(image.getSize(), {640, 400});
    const std::map<std::string, sf::Color> palette = {
        {"floor", sf::Color(92, 84, 72)}, {"wall", sf::Color(60, 60, 70)}, {"enemy", sf::Color(220, 40, 40)}};
    std::map<std::string, int> counts;
    for (unsigned int y = 0; y < 400; ++y) {
        for (unsigned int x = 0; x < 640; ++x) {
            const sf::Vector2u at = frame.at(static_cast<float>(x), static_cast<float>(y));
            for (const auto& [name, color] : palette)
                if (image.getPixel(at.x, at.y) == color) ++counts[name];
        }
    }
    for (const auto& [name, color] : palette) EXPECT_GT(counts[name], 20) << name;
    EXPECT_GT(counts["floor"], counts["enemy"]);
}

// Headless, the dungeon example walks zones 1-5 and floors 1-4 and logs each floor once.
TEST_F(ClientProgramTest, DungeonExampleHeadlessLogsEveryFloor) {
    start({"-s", "--game", dungeon.string()});
    ASSERT_EQ(wait(120s), 0) << output();
    EXPECT_FALSE(hasErrorLines(output())) << output();
    const std::regex line(
        R"(Seed 1 zone (\d) floor (\d): (\d+)x(\d+), (\d+) tiles, \d+ enemies, \d+ items, \d+ traps)");
    std::vector<std::string> floors;
    const std::string text = output();
    for (std::sregex_iterator match(text.begin(), text.end(), line), end; match != end; ++match) {
        floors.push_back((*match)[1].str() + "-" + (*match)[2].str());
        EXPECT_GT(std::stoi((*match)[5].str()), 0) << match->str();
    }
    std::vector<std::string> expected;
    for (int zone = 1; zone <= 5; ++zone)
        for (int floor = 1; floor <= 4; ++floor)
            expected.push_back(std::to_string(zone) + "-" + std::to_string(floor));
    EXPECT_EQ(floors, expected) << text;
}

}  // namespace
