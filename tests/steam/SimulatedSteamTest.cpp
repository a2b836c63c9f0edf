/*
 * Exercises the simulated Steam client: how it starts from a scenario file, and how it queues and
 * delivers events. A scenario is written to disk and found through an environment variable;
 * reset() followed by init() makes the simulation read it afresh. The "puppet" calls act for the
 * other users, and events meant for the local user wait until runCallbacks() hands them to
 * registered listeners. Recorder turns those deliveries into short texts, so that a behaviour can
 * be checked as one ordered list of strings.
 */
#include <functional>
#include <string>
#include <vector>

#include "steam/support/SteamScenarioFixture.h"
#include "support/LogCapture.h"

using namespace steamtest;
using qor::steam::port::CallbackRecord;
using qor::steam::port::ConnectionState;
using qor::steam::port::Listener;
namespace port = qor::steam::port;

namespace {

// Records what it receives, as "id:detail" texts; may run an action on each delivery.
class Recorder : public Listener {
public:
    // The list is held by reference and must outlive the recorder.
    explicit Recorder(std::int32_t id, std::vector<std::string>& log) : Listener(id), log(log) {}
    ~Recorder() override {
        // A call result is unregistered by its handle and a plain callback without one, so a
        // recorder that may still wait for a result needs resultHandle set. The state is asked
        // again below because the first step can already have ended the registration.
        if (isRegistered() && resultHandle != 0)
            port::getSteamPort().unregisterCallResult(*this, resultHandle);
        if (isRegistered()) port::getSteamPort().unregisterCallback(*this);
    }
    void runCallResult(const void* data, bool ioFailure, port::CallHandle) override {
        // Logged before the action runs, so texts added by the action follow the delivery that
        // caused them.
        log.push_back("result " + std::to_string(getCallbackID()) + (ioFailure ? " failed" : ""));
        if (action) action(data);
    }
    void runCallback(const void* data) override {
        log.push_back("callback " + std::to_string(getCallbackID()));
        if (action) action(data);
    }
    std::int32_t getCallbackSizeBytes() const override { return 0; }

    std::function<void(const void*)> action;
    // Stays 0 for plain callbacks; the destructor uses it to tell the two kinds of registration
    // apart.
    port::CallHandle resultHandle = 0;

private:
    std::vector<std::string>& log;
};

// Gives short texts for the records the tests look into and just the callback number for others.
// Users appear as the last two digits of their ID, so "chat 2 2" is the user ending in 02 with
// state change 2.
std::string describe(const CallbackRecord& record) {
    if (auto* chat = std::get_if<port::LobbyChatUpdate_t>(&record))
        return "chat " + std::to_string(chat->userChanged % 100) + " " +
               std::to_string(chat->chatMemberStateChange);
    if (auto* status = std::get_if<port::SteamNetConnectionStatusChangedCallback_t>(&record))
        return "relay " + std::to_string(static_cast<int>(status->oldState)) + ">" +
               std::to_string(static_cast<int>(status->info.state));
    if (auto* data = std::get_if<port::LobbyDataUpdate_t>(&record))
        return "data " + std::to_string(data->success);
    return "record " + std::to_string(port::callbackIDOf(record));
}

std::vector<std::string> describeAll(const std::vector<CallbackRecord>& records) {
    std::vector<std::string> texts;
    for (const CallbackRecord& record : records) texts.push_back(describe(record));
    return texts;
}

class SimulatedSteamTest : public SteamScenarioTest {};

}  // namespace

// A Steam ID must be given as text, hold nothing but a number and not be zero; the same ID as a
// JSON number is refused. The messages name the offending member by its path.
TEST_F(SimulatedSteamTest, StartsOnlyWithAValidScenario) {
    struct Case {
        const char* scenario;
        bool setVariable;
        bool starts;
        const char* logged;
    };
    const Case cases[] = {
        {DefaultScenario, true, true, ""},
        {DefaultScenario, false, false, ""},
        {"{", true, false, "invalid JSON"},
        {R"({"localUser": {"steamID": 76561198000000001}})", true, false,
         "localUser.steamID must be a Steam ID"},
        {R"({"localUser": {"steamID": "0"}})", true, false, "localUser.steamID must be a Steam ID"},
        {R"({"localUser": {"steamID": "12x"}})", true, false, "localUser.steamID must be a Steam ID"},
        {R"({"localUser": {"steamID": "5"}, "lobbies": [{"lobbyID": "7", "members": [1]}]})", true, false,
         "lobbies[0].members"},
        {R"({"localUser": {"steamID": "5"}, "appID": -1})", true, false, "scenario.appID"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log{{"SimulatedSteam"}, testsupport::LogCapture::LoggersLevel};
        writeScenario(c.scenario);
        // Comes after the scenario is written, so the file exists and only the variable is absent.
        if (!c.setVariable) unsetenv(qor::steam::sim::SimulatedSteam::ScenarioVariable);
        qor::steam::sim::SimulatedSteam::reset();
        EXPECT_EQ(sim().init(), c.starts) << c.scenario;
        // The empty text is found in any log, so for the first two cases only the result of init()
        // counts.
        EXPECT_NE(log.take().find(c.logged), std::string::npos) << c.scenario;
        // Puts the variable back, since the cases that follow expect their scenario to be read.
        if (!c.setVariable)
            setenv(qor::steam::sim::SimulatedSteam::ScenarioVariable, (folder / "scenario.json").c_str(), 1);
    }
}

TEST_F(SimulatedSteamTest, RefusesDeepScenariosAndFilesThatAreNotSmallRegularFiles) {
    const std::string scenario = folder / "scenario.json";
    // With 200000 nested arrays, a parser that recurses without a limit could exhaust the stack; a
    // depth message is expected instead.
    const std::string deep = R"({"localUser": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The filler alone is 16777216 bytes, exactly the limit, so the JSON around it takes the file
    // over.
    const std::string oversized = std::string(R"({"localUser": {"steamID": "5"}, "installFolder": ")") +
                                  std::string(16 * 1024 * 1024, 'x') + "\"}";
    const struct {
        std::string content;
        std::string path;
        std::string logged;
    } cases[] = {
        {deep, scenario, "The document is nested too deeply."},
        {oversized, scenario, "Failed to read " + scenario + ": larger than 16777216 bytes"},
        {DefaultScenario, folder.path, "Failed to open " + folder.path + ": Is a directory"},
        {DefaultScenario, "/dev/zero", "Failed to open /dev/zero: not a regular file"},
    };
    for (const auto& c : cases) {
        testsupport::LogCapture log{{"SimulatedSteam"}, testsupport::LogCapture::LoggersLevel};
        writeScenario(c.content);
        // The variable decides what is opened: in the last two cases the valid scenario just
        // written is passed over for a directory and for a device that could be read without end.
        setenv(qor::steam::sim::SimulatedSteam::ScenarioVariable, c.path.c_str(), 1);
        qor::steam::sim::SimulatedSteam::reset();
        EXPECT_FALSE(sim().init()) << c.logged;
        EXPECT_NE(log.take().find(c.logged), std::string::npos) << c.logged;
    }
}

TEST_F(SimulatedSteamTest, AppIdFromTheFileElseFromTheScenario) {
    ASSERT_TRUE(sim().init());
    EXPECT_EQ(sim().getAppID(), 480u);
    EXPECT_EQ(sim().getAppInstallDir(480), "/opt/glassmeadow");
    // An install folder is given only for the scenario's own application; another ID yields the
    // empty text.
    EXPECT_EQ(sim().getAppInstallDir(7), "");
    // The file wins over the 480 of the scenario, and the blank and line end around the number are
    // ignored.
    writeFile("steam_appid.txt", " 1234\r\n");
    qor::steam::sim::SimulatedSteam::reset();
    ASSERT_TRUE(sim().init());
    EXPECT_EQ(sim().getAppID(), 1234u);
    sim().faults().startupFailure = true;
    qor::steam::sim::SimulatedSteam::reset();
    // The scenario is still valid, so this fault alone makes init() fail.
    sim().faults().startupFailure = true;
    EXPECT_FALSE(sim().init());
}

// Each case writes what it observes into a list that must equal the expected one exactly, so a
// missing, extra or misplaced event fails it.
TEST_F(SimulatedSteamTest, Behaviours) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> run;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"call results wait for the next run and go to their handle only",
         [](std::vector<std::string>& log) {
             Recorder list(port::LobbyMatchList_t::callbackID, log);
             // Both recorders listen for the same result type, so only the handle can tell them
             // apart.
             Recorder other(port::LobbyMatchList_t::callbackID, log);
             const port::CallHandle handle = sim().requestLobbyList();
             sim().registerCallResult(list, handle);
             // No request was made under this handle, so the recorder stays registered to the end
             // and its destructor needs the handle to sign off.
             other.resultHandle = handle + 100;
             sim().registerCallResult(other, other.resultHandle);
             log.push_back("registered " + std::to_string(list.isRegistered()));
             sim().runCallbacks();
             log.push_back("registered " + std::to_string(list.isRegistered()) +
                           std::to_string(other.isRegistered()));
             // Adds nothing to the log: a result is delivered once, and its listener is released
             // by that. The "01" above shows the first recorder free and the second still waiting.
             sim().runCallbacks();
         },
         {"registered 1", "result 510", "registered 01"}},
        {"callbacks in order; those queued during delivery wait; listeners come and go",
         [](std::vector<std::string>& log) {
             Recorder data(port::LobbyDataUpdate_t::callbackID, log);
             auto late = std::make_unique<Recorder>(port::LobbyDataUpdate_t::callbackID, log);
             Recorder chat(port::LobbyChatUpdate_t::callbackID, log);
             sim().registerCallback(data, data.getCallbackID());
             sim().registerCallback(*late, late->getCallbackID());
             sim().registerCallback(chat, chat.getCallbackID());
             // Runs in the middle of a delivery. It destroys the second 505 listener before its
             // turn, which is why 505 is logged once in the first run, and it queues a new record
             // that must wait for the run after "next".
             data.action = [&](const void*) {
                 late.reset();
                 sim().requestLobbyData(LobbyA);
             };
             sim().requestLobbyData(LobbyA);
             sim().puppetJoinLobby(Ann, LobbyA);
             sim().joinLobby(LobbyA);
             sim().runCallbacks();
             log.push_back("next");
             // Without this the second delivery would queue yet another record.
             data.action = nullptr;
             sim().runCallbacks();
         },
         {"callback 505", "callback 506", "next", "callback 505"}},
        {"unknown lobby data fails",
         [](std::vector<std::string>& log) {
             Recorder data(port::LobbyDataUpdate_t::callbackID, log);
             data.action = [&](const void* record) {
                 log.push_back(std::to_string(static_cast<const port::LobbyDataUpdate_t*>(record)->success));
             };
             sim().registerCallback(data, data.getCallbackID());
             sim().requestLobbyData(LobbyA);
             sim().requestLobbyData(424242);
             // Lobby 0 is refused at once and queues nothing, so its "0" stands first in the log.
             // The unknown lobby 424242 is reported later, through a callback whose success is 0.
             log.push_back(std::to_string(sim().requestLobbyData(0)));
             sim().runCallbacks();
         },
         {"0", "callback 505", "1", "callback 505", "0"}},
        {"packets of a session not accepted are held, with one request",
         [](std::vector<std::string>& log) {
             Recorder request(port::P2PSessionRequest_t::callbackID, log);
             sim().registerCallback(request, request.getCallbackID());
             sim().puppetSendP2P(Ann, Local, {'a'});
             sim().puppetSendP2P(Ann, Local, {'b', 'c'});
             std::uint32_t size = 0;
             // Nothing is readable before the session is accepted, yet the packets are kept: after
             // the accept both arrive whole and in order. Two packets raised a single 1202
             // request.
             log.push_back("available " + std::to_string(sim().isP2PPacketAvailable(size, 0)));
             sim().runCallbacks();
             sim().acceptP2PSessionWithUser(Ann);
             char buffer[8];
             std::uint64_t sender = 0;
             while (sim().isP2PPacketAvailable(size, 0) && sim().readP2PPacket(buffer, 8, size, sender, 0))
                 log.push_back(std::string(buffer, size) + " from " + std::to_string(sender == Ann));
         },
         {"available 0", "callback 1202", "a from 1", "bc from 1"}},
        {"closing a session drops its packets; sending accepts one",
         [](std::vector<std::string>& log) {
             // Sending to Bo accepts the session from this side, so his packet needs no further
             // accept. Closing then drops what he sent, while the "x" already on its way to him
             // stays readable.
             sim().sendP2PPacket(Bo, "x", 1, port::P2PSend::Reliable, 0);
             sim().puppetSendP2P(Bo, Local, {'1'});
             sim().closeP2PSessionWithUser(Bo);
             std::uint32_t size = 0;
             log.push_back("available " + std::to_string(sim().isP2PPacketAvailable(size, 0)));
             const auto read = sim().puppetReadP2P(Bo);
             log.push_back("Bo read " + std::string(read->second.begin(), read->second.end()));
         },
         {"available 0", "Bo read x"}},
        {"relay states and reports at both ends",
         [](std::vector<std::string>& log) {
             const port::ListenSocketHandle socket = sim().createListenSocketP2P(0);
             const port::ConnectionHandle outgoing = sim().puppetConnect(Ann, Local, 0);
             // Ann's records are taken from her own queue and need no runCallbacks(), so her 0>1
             // is logged before the local side hears of the connection.
             for (auto& text : describeAll(sim().takeCallbacks(Ann))) log.push_back("Ann " + text);
             Recorder status(port::SteamNetConnectionStatusChangedCallback_t::callbackID, log);
             status.action = [&](const void* data) {
                 const auto* record =
                     static_cast<const port::SteamNetConnectionStatusChangedCallback_t*>(data);
                 log.push_back(describe(*record) + " socket " +
                               std::to_string(record->info.listenSocket == socket));
                 // Only a connecting record is answered; the listener also gets the later changes,
                 // which must not be accepted again.
                 if (record->info.state == ConnectionState::Connecting)
                     sim().acceptConnection(record->connection);
             };
             sim().registerCallback(status, status.getCallbackID());
             sim().runCallbacks();
             for (auto& text : describeAll(sim().takeCallbacks(Ann))) log.push_back("Ann " + text);
             sim().puppetSend(Ann, outgoing, {'h', 'i'});
             sim().puppetClose(Ann, outgoing);
             // The local 1>3 was queued while the first run was delivering, so it arrives here,
             // followed by the 3>4 from Ann's close. The data she sent causes no status record.
             sim().runCallbacks();
         },
         {"Ann relay 0>1", "callback 1221", "relay 0>1 socket 1", "Ann relay 1>3", "callback 1221",
          "relay 1>3 socket 1", "callback 1221", "relay 3>4 socket 1"}},
        {"owner leaving passes ownership; members get chat updates",
         [](std::vector<std::string>& log) {
             sim().joinLobby(LobbyPrivate);
             sim().puppetLeaveLobby(Ann, LobbyPrivate);
             log.push_back("owner " + std::to_string(sim().getLobbyOwner(LobbyPrivate) == Bo));
             // Bo sees the local user (01) enter, then Ann (02) leave, and then a lobby data
             // record that comes with the change of owner. When he leaves as well, the local user
             // is the one left to own the lobby.
             for (auto& text : describeAll(sim().takeCallbacks(Bo))) log.push_back("Bo " + text);
             sim().puppetLeaveLobby(Bo, LobbyPrivate);
             log.push_back("owner " + std::to_string(sim().getLobbyOwner(LobbyPrivate) == Local));
         },
         {"owner 1", "Bo chat 1 1", "Bo chat 2 2", "Bo data 1", "owner 1"}},
        {"calls after shutdown are harmless",
         [](std::vector<std::string>& log) {
             Recorder data(port::LobbyDataUpdate_t::callbackID, log);
             sim().registerCallback(data, data.getCallbackID());
             sim().requestLobbyData(LobbyA);
             // Shutdown releases the listener and drops the lobby record still queued, so the run
             // below logs no callback.
             sim().shutdown();
             log.push_back("registered " + std::to_string(data.isRegistered()));
             sim().runCallbacks();
             std::uint32_t size = 0;
             // The joined text "0-10000" reads as 0 for the user ID, -1 for the friend count, then
             // four zeros: no list request, no connection, no packet and a refused init(). A
             // stopped simulation cannot be started again without reset().
             log.push_back(
                 std::to_string(sim().getSteamID()) + std::to_string(sim().getFriendCount(4)) +
                 std::to_string(sim().requestLobbyList()) + std::to_string(sim().connectP2P(Ann, 0)) +
                 std::to_string(sim().isP2PPacketAvailable(size, 0)) + std::to_string(sim().init()));
         },
         {"registered 0", "0-10000"}},
    };
    for (const Case& c : cases) {
        // A new simulation for each case, needed above all because one case shuts its simulation
        // down.
        qor::steam::sim::SimulatedSteam::reset();
        ASSERT_TRUE(sim().init());
        std::vector<std::string> log;
        c.run(log);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}
