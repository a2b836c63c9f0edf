#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/istreamwrapper.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/UdpSocket.hpp>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/udp/Packet.h"
#include "net/udp/UDPClient.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fsys = std::filesystem;
using namespace std::chrono_literals;

// The program, started on a copy of the echo example in a temporary folder, with its own
// HOME and XDG folders and no display. Its output goes to "output.txt" in the folder.
class ServerProgramTest : public ::testing::Test {
protected:
    ServerProgramTest() {
        fsys::copy(fsys::path(GM_SOURCE_DIR) / "examples/echo", game, fsys::copy_options::recursive);
        fsys::create_directories(fsys::path(folder.path) / "home");
    }
    ~ServerProgramTest() override {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    void writeScript(const std::string& name, const std::string& code) const {
        std::ofstream(game / "scripts" / (name + ".lua")) << code << "\nreturn true\n";
    }

    void start(std::vector<std::string> arguments) {
        pid = spawn(GLASSMEADOW_BIN, std::move(arguments), "output.txt");
    }

    // Starts a program in the game folder, its output going to the named file in the folder.
    pid_t spawn(const std::string& program, std::vector<std::string> arguments,
                const std::string& outputName) {
        arguments.insert(arguments.begin(), program);
        return testsupport::spawnChild({std::move(arguments),
                                        game.string(),
                                        (fsys::path(folder.path) / outputName).string(),
                                        (fsys::path(folder.path) / "home").string(),
                                        {{"DISPLAY", std::nullopt}, {"GLASSMEADOW_BIN", GLASSMEADOW_BIN}}});
    }

    // The exit code, or -1 when the program did not end within the time.
    int wait(std::chrono::milliseconds limit = 30s) {
        const int code = waitFor(pid, limit);
        if (code != -1) pid = -1;
        return code;
    }

    static int waitFor(pid_t child, std::chrono::milliseconds limit) {
        return testsupport::waitForChild(child, limit);
    }

    int run(std::vector<std::string> arguments) {
        start(std::move(arguments));
        return wait();
    }

    std::string output(const std::string& name = "output.txt") const {
        std::ifstream in(fsys::path(folder.path) / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit = 20s) const {
        return testsupport::waitForText([this] { return output(); }, text, limit);
    }

    static int count(const std::string& text, const std::string& part) {
        int found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    }

    bool anyFileNamed(const std::string& name) const { return !fileNamed(name).empty(); }

    fsys::path fileNamed(const std::string& name) const {
        for (const auto& entry : fsys::recursive_directory_iterator(fsys::path(folder.path)))
            if (entry.path().filename() == name) return entry.path();
        return {};
    }

    testsupport::TempFolder folder;
    fsys::path game = fsys::path(folder.path) / "game";
    pid_t pid = -1;
};

unsigned short freeUdpPort() {
    sf::UdpSocket socket;
    socket.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost);
    return socket.getLocalPort();
}

const std::string tickProbe = R"(
bridge.script.setEventFunction(function(event)
    bridge.core.log(2, "Probe", "event " .. event)
    if event == 1 then bridge.core.exit() end
end)
)";

TEST_F(ServerProgramTest, ExitOnTheFirstTickRunsOneFrame) {
    writeScript("probe", tickProbe);
    EXPECT_EQ(run({"-s", "-cqor.game.assets.scripts.init=probe"}), 0);
    const std::string text = output();
    EXPECT_EQ(count(text, "event 1"), 1) << text;
    EXPECT_EQ(count(text, "event 2"), 1) << text;
}

TEST_F(ServerProgramTest, ExitDuringInitRunsNoFrame) {
    writeScript("probe", "bridge.core.exit()\n" + tickProbe);
    EXPECT_EQ(run({"--server", "-cqor.game.assets.scripts.init=probe"}), 0);
    EXPECT_EQ(count(output(), "event 1"), 0) << output();
}

// Init scripts that change the sources while the game walks them, aim at the game's own
// assets, read themselves without end or mount sources during the clean-up event: the server
// ends normally, and the game's assets stay readable.
TEST_F(ServerProgramTest, ScriptsMeddlingWithTheResourceSourcesEndNormally) {
    const char* scripts[] = {
        R"(bridge.res.addFunctionSource("a", "", -5, function() bridge.res.removeSource("a") end)
           bridge.res.listResources(""))",
        R"(bridge.res.addFunctionSource("a", "", -5, function() bridge.res.clearSources() end)
           bridge.res.readFileToString("config.json"))",
        R"(bridge.res.addFunctionSource("a", "", -5, function()
               bridge.res.addDirectorySource("b", "", 0, "images", false, false) end)
           bridge.res.resourceExists("nope.txt"))",
        R"(bridge.res.addFunctionSource("", "", 0, function() end) bridge.res.clearSources())",
        R"(bridge.res.removeSource() bridge.res.removeSource(nil) bridge.res.removeSource(""))",
        R"(bridge.res.addFunctionSource("a", "", 0, function()
               bridge.res.listResources("") bridge.res.listResources("") end)
           bridge.res.listResources(""))",
        R"(bridge.script.setEventFunction(function(k)
               if k == 2 then bridge.res.addFunctionSource("late", "zz", 0, function() end) end end))",
        R"(bridge.script.setEventFunction(function(k)
               if k == 2 then bridge.res.addDirectorySource("late", "", 0, "images", false, false) end end))",
    };
    for (const char* script : scripts) {
        writeScript("probe", std::string(script) +
                                 "\nassert(bridge.res.resourceExists('config.json'))"
                                 "\nbridge.core.log(2, 'Probe', 'init done')\nbridge.core.exit()");
        EXPECT_EQ(run({"-s", "-cqor.game.assets.scripts.init=probe"}), 0) << script << "\n" << output();
        EXPECT_EQ(count(output(), "init done"), 1) << script << "\n" << output();
    }
}

TEST_F(ServerProgramTest, StartUpErrorsEndWithACriticalLineAndCodeOne) {
    const std::vector<std::string> cases = {"-cqor.game.assets.external.required=true", "-c.x=5"};
    for (const std::string& argument : cases) {
        EXPECT_EQ(run({"-s", argument}), 1) << argument;
        EXPECT_NE(output().find("[critical] Fatal error: "), std::string::npos) << output();
        EXPECT_FALSE(anyFileNamed("ApplicationCrash.log")) << argument;
    }
}

// Each case would leave the server idling for ever. Where "config.json" holds settings, they
// switch the console off: the reason must show all the same.
TEST_F(ServerProgramTest, AServerThatCannotStartItsGameEndsWithCodeOneAndOneErrorLine) {
    const std::string quiet = "-cqor.game.debug.logging.console.verbosity=0";
    const std::string echoConfig = output("game/config.json");
    const struct Case {
        std::optional<std::string> config;  // nothing: the echo example's
        std::string argument;
        std::string reason;
    } cases[] = {
        {"", "", "Error loading config file 'config.json': Error parsing JSON: The document is empty."},
        {echoConfig.substr(0, echoConfig.size() / 2), "",
         "Error loading config file 'config.json': Error parsing JSON: "},
        {"[1, 2]", quiet, "Error loading config file 'config.json': it holds no \"qor\" object"},
        {std::string("{\"qor\": \0{}}", 12), "",
         "Error loading config file 'config.json': Error parsing JSON: "},
        {echoConfig + std::string(4096, '\0'), "",
         "Error loading config file 'config.json': Error parsing JSON: The document root must not be "
         "followed by "
         "other values. [Error location: character " +
             std::to_string(echoConfig.size()) + "]\r\n"},
        {std::string(100000, '[') + std::string(100000, ']'), "",
         "Error loading config file 'config.json': Error parsing JSON: The document is nested too deeply."},
        {R"({"other": {"qor": {}}})", quiet,
         "Error loading config file 'config.json': it holds no \"qor\" object"},
        {std::nullopt, "-cqor.game.assets.scripts.init=",
         "Error during initialization:\n\nNo init script configured: \"qor.game.assets.scripts.init\" is "
         "empty"},
        {std::nullopt, "-cqor.game.assets.scripts.init=mian",
         "Error during initialization:\n\nFailed to load script 'mian'\r\n"},
        {std::nullopt, "-cqor.game.assets.scripts.init=broken",
         "Error during initialization:\n\nbroken.lua:1: "},
        {std::nullopt, "-cqor.game.assets.scripts.init=failing",
         "Error during initialization:\n\nfailing.lua:1: no luck"},
        {std::nullopt, "-cqor.game.assets.scripts.init=refusing",
         "Error during initialization:\n\nInit script 'refusing' did not return true\r\n"},
    };
    std::ofstream(game / "scripts/broken.lua") << "return +";
    std::ofstream(game / "scripts/failing.lua") << "error('no luck')";
    std::ofstream(game / "scripts/refusing.lua")
        << "bridge.script.setEventFunction(function() end) return false";
    for (const Case& c : cases) {
        std::ofstream(game / "config.json", std::ios::binary) << c.config.value_or(echoConfig);
        std::vector<std::string> arguments = {"-s"};
        if (!c.argument.empty()) arguments.push_back(c.argument);
        if (c.argument != quiet) arguments.push_back(quiet);
        start(arguments);
        EXPECT_EQ(wait(15s), 1) << c.reason;
        const std::string text = output();
        EXPECT_EQ(count(text, "] [error] "), 1) << text;
        EXPECT_EQ(count(text, "] [critical] "), 0) << text;
        EXPECT_NE(text.find("] [error] " + c.reason), std::string::npos) << c.reason << "\n" << text;
    }
}

// Reads a setting of config.json and one the script wrote on every tick, until the title
// changes to "after".
const std::string reloadProbe = R"(
local ticksWithoutTitle = 0
bridge.config.setString("probe.user", "unsaved")
bridge.script.setEventFunction(function(event)
    if event ~= 1 then return end
    local title = bridge.config.getString("qor.game.title")
    if title == "" then ticksWithoutTitle = ticksWithoutTitle + 1 end
    if title == "after" then
        bridge.core.log(2, "Probe", "user " .. bridge.config.getString("probe.user") ..
            ", ticks without title " .. ticksWithoutTitle)
        bridge.core.exit()
    end
end)
bridge.core.log(2, "Probe", "ready")
)";

// An edit of config.json that does not parse leaves the game as it was (one error line); the
// next good one applies, and the reload keeps what the script wrote over the user file.
TEST_F(ServerProgramTest, ReloadsKeepTheLastGoodFileAndTheSettingsScriptsWrote) {
    const std::string config = output("game/config.json");
    const std::size_t title = config.find("Glassmeadow echo");
    ASSERT_NE(title, std::string::npos);
    std::string after = config;
    after.replace(title, std::string("Glassmeadow echo").size(), "after");
    const fsys::path userFile = fsys::path(folder.path) / "home/Pulsevane/userconfig.json";
    fsys::create_directories(userFile.parent_path());
    std::ofstream(userFile) << R"({"probe": {"user": "saved-before"}})";
    writeScript("probe", reloadProbe);
    start({"-s", "-cqor.game.assets.scripts.init=probe", "-cqor.game.debug.logging.console.verbosity=4"});
    ASSERT_TRUE(waitForOutput("[Probe] [info] ready")) << output();

    std::ofstream(game / "config.json", std::ios::binary) << "{";
    ASSERT_TRUE(waitForOutput("Error loading config file 'config.json': Error parsing JSON: ")) << output();
    std::this_thread::sleep_for(300ms);
    std::ofstream(game / "config.json", std::ios::binary) << after;
    EXPECT_EQ(wait(), 0) << output();
    const std::string text = output();
    EXPECT_NE(text.find("[Probe] [info] user unsaved, ticks without title 0"), std::string::npos) << text;
    EXPECT_EQ(count(text, "] [error] "), 1) << text;
    EXPECT_EQ(text.find("Missing configuration entry"), std::string::npos) << text;
    std::ifstream saved(userFile);
    std::stringstream savedText;
    savedText << saved.rdbuf();
    EXPECT_NE(savedText.str().find("\"user\": \"unsaved\""), std::string::npos) << savedText.str();
}

TEST_F(ServerProgramTest, WithoutTheServerSwitchAndADisplayTheClientEndsWithCodeOne) {
    EXPECT_EQ(run({}), 1);
    EXPECT_NE(output().find("[critical] Cannot open a display for the windowed client"), std::string::npos)
        << output();
}

TEST_F(ServerProgramTest, ScriptsReachTheExportedCFunctions) {
    writeScript("probe", R"(
local ffi = require("ffi")
ffi.cdef [[ int qorC_array_new(int contextID, int size); ]]
bridge.core.log(2, "Probe", "array " .. ffi.C.qorC_array_new(bridge.array.getContext(), 4))
bridge.core.exit()
)" + tickProbe);
    EXPECT_EQ(run({"-s", "-cqor.game.assets.scripts.init=probe"}), 0);
    EXPECT_NE(output().find("[Probe] [info] array "), std::string::npos) << output();
    EXPECT_EQ(output().find("Error during initialization"), std::string::npos) << output();
}

qor::net::Event nextEvent(qor::net::UDPClient& client, std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    qor::net::Event event;
    while (std::chrono::steady_clock::now() < end) {
        if (client.pollEvent(event)) return event;
        std::this_thread::sleep_for(5ms);
    }
    return qor::net::Event{};
}

TEST_F(ServerProgramTest, EchoServerOnLoopbackEndsCleanlyOnSigterm) {
    const unsigned short port = freeUdpPort();
    start({"-s", "-cecho.port=" + std::to_string(port)});
    ASSERT_TRUE(waitForOutput("Hosting server on UDP port " + std::to_string(port))) << output();

    qor::net::UDPClient first(sf::IpAddress::LocalHost, port, "first");
    ASSERT_EQ(nextEvent(first).type, qor::net::Event::Type::Connect);
    for (const std::vector<char>& message : {std::vector<char>{'a', '\0', 'b', '\0'}, std::vector<char>{}}) {
        first.sendMessage(message, qor::net::MessageMode::Unreliable);
        const qor::net::Event echo = nextEvent(first);
        EXPECT_EQ(echo.type, qor::net::Event::Type::Message);
        EXPECT_EQ(echo.message, message);
    }
    first.disconnect(qor::net::Event::DisconnectType::Local);
    EXPECT_TRUE(waitForOutput("Client 0 disconnected")) << output();

    // The identity is the peer's own text: it reaches the log escaped.
    qor::net::UDPClient second(sf::IpAddress::LocalHost, port, "se\ncond\\\x1b[2J\xc3\xa9");
    ASSERT_EQ(nextEvent(second).type, qor::net::Event::Type::Connect);
    ASSERT_TRUE(waitForOutput("Client 1 connected (se\\x0acond\\\\\\x1b[2J\\xc3\\xa9)")) << output();
    ::kill(pid, SIGTERM);
    const qor::net::Event gone = nextEvent(second, 2s);
    EXPECT_EQ(gone.type, qor::net::Event::Type::Disconnect);
    EXPECT_EQ(gone.disconnectType, qor::net::Event::DisconnectType::Remote);

    EXPECT_EQ(wait(), 0) << output();
    const std::string text = output();
    EXPECT_NE(text.find("Echo server cleaning up"), std::string::npos) << text;
    EXPECT_EQ(text.find("Missing configuration entry"), std::string::npos) << text;
    std::ifstream userConfig(fileNamed("userconfig.json"));
    rapidjson::IStreamWrapper stream(userConfig);
    rapidjson::Document document;
    document.ParseStream(stream);
    EXPECT_FALSE(document.HasParseError());
}

// The example client that fails (here: the server accepts it and at once disconnects it) says
// so in its exit code, as does any game that ends while a script error stopped its ticks.
TEST_F(ServerProgramTest, TheExampleClientExitsWithCode1WhenItFails) {
    sf::UdpSocket server;
    ASSERT_EQ(server.bind(sf::Socket::AnyPort, sf::IpAddress::LocalHost), sf::Socket::Done);
    start({"-s", "-cqor.game.assets.scripts.init=client",
           "-cecho.port=" + std::to_string(server.getLocalPort())});
    char buffer[512];
    std::size_t received = 0;
    sf::IpAddress sender;
    unsigned short clientPort = 0;
    ASSERT_EQ(server.receive(buffer, sizeof buffer, received, sender, clientPort), sf::Socket::Done);
    for (const qor::net::Packet& packet :
         {qor::net::Packet{qor::net::PacketConnect{}}, qor::net::Packet{qor::net::PacketDisconnect{}}}) {
        const std::vector<char> datagram = qor::net::encodePacket(packet);
        server.send(datagram.data(), datagram.size(), sender, clientPort);
    }
    EXPECT_EQ(wait(), 1) << output();
    const std::string text = output();
    EXPECT_NE(text.find("Echo client: 0 of 5 messages echoed"), std::string::npos) << text;
    EXPECT_NE(text.find("echo client failed"), std::string::npos) << text;
}

TEST_F(ServerProgramTest, RunScriptServesTheExampleToTheExampleClientUntilSigint) {
    const std::string port = "-cecho.port=" + std::to_string(freeUdpPort());
    pid = spawn(std::string(GM_SOURCE_DIR) + "/run.sh", {port}, "output.txt");
    ASSERT_TRUE(waitForOutput("Hosting server on UDP port")) << output();

    const pid_t client =
        spawn(GLASSMEADOW_BIN, {"-s", "-cqor.game.assets.scripts.init=client", port}, "client.txt");
    EXPECT_EQ(waitFor(client, 30s), 0) << output("client.txt");
    EXPECT_NE(output("client.txt").find("Echo client: 5 of 5 messages echoed"), std::string::npos)
        << output("client.txt");
    EXPECT_TRUE(waitForOutput("Client 0 disconnected")) << output();

    ::kill(pid, SIGINT);
    EXPECT_EQ(wait(), 0) << output();
}

}  // namespace
