/*
 * Plays the part of the Steam client inside the process, with users, lobbies and an AppID read
 * from a scenario file. The calls made in Steam's name are counted by name, and most take effect
 * only between a successful init() and shutdown(). Results and events are queued first and reach
 * listeners when runCallbacks() is called. One shared object holds all of this, and shutdown is
 * final for it: only reset(), which puts a new object in its place, allows another start.
 */
#include "steam/SimulatedSteam.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "foundation/Error.h"

namespace qor::steam::sim {

namespace {

std::unique_ptr<SimulatedSteam>& slot() {
    static std::unique_ptr<SimulatedSteam> instance;
    return instance;
}

}  // namespace

SimulatedSteam& SimulatedSteam::instance() {
    if (!slot()) slot() = std::make_unique<SimulatedSteam>();
    return *slot();
}

// References handed out earlier by instance() or getSteamPort() end with the old object and must
// be fetched again.
void SimulatedSteam::reset() { slot() = std::make_unique<SimulatedSteam>(); }

SimulatedSteam::SimulatedSteam() = default;

// Listeners still registered belong to their owners; they are not touched here.
SimulatedSteam::~SimulatedSteam() = default;

int SimulatedSteam::callCount(const std::string& name) const {
    auto found = counters.find(name);
    return found == counters.end() ? 0 : found->second;
}

// The count goes up even when Steam is not running; the answer tells the caller whether to go on.
bool SimulatedSteam::call(const char* name) {
    ++counters[name];
    return running;
}

bool SimulatedSteam::init() {
    ++counters["SteamAPI_Init"];
    // A repeated call succeeds without reading the scenario again.
    if (running) return true;
    if (shutDown || faultSwitches.startupFailure) return false;
    const char* path = std::getenv(ScenarioVariable);
    if (!path || !*path) return false;
    try {
        const SteamScenario scenario = SteamScenario::load(path);
        loadScenario(scenario);
        appID = readAppIDFile(scenario.appID);
    } catch (const std::exception& error) {
        logger.error("Steam scenario file '{}' is not usable: {}", path, error.what());
        return false;
    }
    // Set last, so an exception while loading leaves the object not running and a later init() can
    // try again.
    running = true;
    return true;
}

void SimulatedSteam::loadScenario(const SteamScenario& scenario) {
    users.clear();
    lobbies.clear();
    localID = scenario.localUser.steamID;
    installFolder = scenario.installFolder;
    addUser(scenario.localUser, false);
    for (const ScenarioUser& friendUser : scenario.friends) addUser(friendUser, true);
    for (const ScenarioLobby& entry : scenario.lobbies) {
        lobbies[entry.lobbyID] = entry;
        for (std::uint64_t member : entry.members) user(member);
    }
}

// Accepts one decimal number with whitespace around it, within the first 64 bytes: " 1234\n" gives
// 1234. A missing or blank file, another character or a number beyond 32 bits gives the fallback.
std::uint32_t SimulatedSteam::readAppIDFile(std::uint32_t fallback) const {
    std::ifstream file("steam_appid.txt", std::ios::binary);
    if (!file) return fallback;
    std::string text(64, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return fallback;
    std::uint64_t value = 0;
    for (char c : text.substr(first, last - first + 1)) {
        // The limit is 429496729, tested before the next digit is added. 4294967296 still gets
        // through the loop and is refused by the last line; an eleventh digit after it is refused
        // here.
        if (c < '0' || c > '9' || value > 0xFFFFFFFFull / 10) return fallback;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value > 0xFFFFFFFFull ? fallback : static_cast<std::uint32_t>(value);
}

void SimulatedSteam::shutdown() {
    ++counters["SteamAPI_Shutdown"];
    if (!running) return;
    running = false;
    shutDown = true;
    // This also clears the flag of each listener still registered, so those listeners must still
    // exist.
    callbacks.clear();
    inbox.clear();
    connections.clear();
    listenSockets.clear();
    lentMessages.clear();
}

void SimulatedSteam::runCallbacks() {
    // Only the local user's queue is delivered; records for other users wait for takeCallbacks().
    if (call("SteamAPI_RunCallbacks")) callbacks.deliver(localID);
}

void SimulatedSteam::registerCallback(port::Listener& listener, std::int32_t callbackID) {
    if (call("SteamAPI_RegisterCallback")) callbacks.registerCallback(listener, callbackID);
}

void SimulatedSteam::unregisterCallback(port::Listener& listener) {
    call("SteamAPI_UnregisterCallback");
    // Done even when Steam is not running, so that no pointer to the listener stays behind.
    callbacks.unregisterCallback(listener);
}

void SimulatedSteam::registerCallResult(port::Listener& listener, port::CallHandle handle) {
    // call() stands first so that a zero handle is counted too, though it is never registered.
    if (call("SteamAPI_RegisterCallResult") && handle != 0) callbacks.registerCallResult(listener, handle);
}

void SimulatedSteam::unregisterCallResult(port::Listener& listener, port::CallHandle handle) {
    call("SteamAPI_UnregisterCallResult");
    callbacks.unregisterCallResult(listener, handle);
}

void SimulatedSteam::queueFor(std::uint64_t id, port::CallbackRecord record) {
    callbacks.queue(id, std::move(record));
}

void SimulatedSteam::queueForLocalUser(port::CallbackRecord record) { queueFor(localID, std::move(record)); }

port::CallHandle SimulatedSteam::queueCallResult(port::CallbackRecord record) {
    const port::CallHandle handle = nextHandle++;
    // The caller must register for the returned handle before the next runCallbacks(), or the
    // result is dropped. The failure switch is read now, so changing it later does not affect
    // results already queued.
    callbacks.queueCallResult(localID, handle, std::move(record), faultSwitches.failedCallResults);
    return handle;
}

std::vector<port::CallbackRecord> SimulatedSteam::takeCallbacks(std::uint64_t puppet) {
    return callbacks.take(puppet);
}

std::uint64_t SimulatedSteam::getSteamID() { return call("GetSteamID") ? localID : 0; }

std::uint32_t SimulatedSteam::getAppID() { return call("GetAppID") ? appID : 0; }

std::uint32_t SimulatedSteam::getServerRealTime() {
    if (!call("GetServerRealTime")) return 0;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::string SimulatedSteam::getAppInstallDir(std::uint32_t app) {
    // Another application's ID gives an empty string, as does a client that is not running.
    return call("GetAppInstallDir") && app == appID ? installFolder : std::string();
}

void SimulatedSteam::initRelayNetworkAccess() { call("InitRelayNetworkAccess"); }

}  // namespace qor::steam::sim

qor::steam::port::SteamPort& qor::steam::port::getSteamPort() { return sim::SimulatedSteam::instance(); }
