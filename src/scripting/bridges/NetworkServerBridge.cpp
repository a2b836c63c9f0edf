/*
 * Lets Lua scripts host UDP servers and talk to their clients, using a server handle and, for most
 * calls, a client ID. hostUDP checks the port, reads the connection limit from the game's
 * configuration and passes a new server to the manager, which returns the handle. The per-server
 * calls look the handle up first and leave the client ID to the server itself. Events come out
 * through poll, in the table format shared with the client bridge.
 */
#include "scripting/bridges/NetworkServerBridge.h"

#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/udp/UDPServer.h"
#include "scripting/bridges/NetworkClientBridge.h"
#include "scripting/bridges/PerformanceBridge.h"

namespace lua {

using qor::net::Event;
using qor::net::MessageMode;

namespace {

const std::string MaxClientsPerAddressKey = "qor.game.network.maxClientsPerAddress";

// The whole number a setting's text spells, whichever layer holds it: a JSON number arrives as
// its digits, a command-line value as text. Nothing else may follow the digits.
std::optional<long long> wholeNumber(const cfg::Value& value) {
    // Other value types are refused before parsing, even if their text happens to begin with
    // digits.
    if (value.type != cfg::Value::Integer && value.type != cfg::Value::String) return std::nullopt;
    const std::string& text = value.value;
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // trailing text: "16" gives 16, while "16x" stops at the x and gives nothing. A leading space
    // or plus sign and a number too large for long long are reported through error. "-4" does
    // parse, so the caller has to check the range.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

// How a configuration entry that holds no single value shows in a log line, by its node type.
std::string describeNode(const cfg::Value& type) {
    // The type entry holds the enumerator's number as text, hence the comparison with to_string.
    if (type.value == std::to_string(cfg::Value::Array)) return "[...]";
    if (type.value == std::to_string(cfg::Value::Object)) return "{...}";
    return "null";
}

}  // namespace

NetworkServerBridge::NetworkServerBridge(qor::NetworkServerManager& manager, const qor::AbstractGame& game)
    : manager(manager), game(game) {}

// An absent entry is no mistake: the setting is optional. Anything but a whole number of at
// least 1 is, and leaves the default in force.
std::size_t NetworkServerBridge::readMaxClientsPerAddress() {
    constexpr std::size_t fallback = qor::net::UDPServer::DefaultMaxClientsPerAddress;
    const cfg::ConfigSource* source = game.getConfig().getConfigSource();
    // Without a configuration source there is nothing to misread, so the default applies without a
    // warning.
    if (!source) return fallback;
    const cfg::Value value = source->readValue(MaxClientsPerAddressKey);
    std::string shown = value.value;
    if (value.isEmpty()) {
        // Null, an array or an object reads as no value, yet the entry is there.
        const cfg::Value type = source->readValue(MaxClientsPerAddressKey + "[type]");
        // The second read tells a missing entry from one that is present but has no single value.
        // Only the missing one, which has no type either, returns without a warning.
        if (type.isEmpty()) return fallback;
        shown = describeNode(type);
    } else if (const std::optional<long long> number = wholeNumber(value); number && *number >= 1) {
        // The caller's test for at least 1 comes before this cast, because a negative number would
        // turn into a huge size_t and in effect lift the limit. "8" returns 8 here; "0", "-4" and
        // "abc" go on to the warning and the default.
        return static_cast<std::size_t>(*number);
    }
    logger.warn(
        "Ignoring '{}' = '{}': a whole number of at least 1 is needed; {} connections per address "
        "apply",
        MaxClientsPerAddressKey, shown, fallback);
    return fallback;
}

void NetworkServerBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&NetworkServerBridge::hostUDP>("network.server.hostUDP", *this);
    loader.bind<&NetworkServerBridge::close>("network.server.close", *this);
    loader.bind<&NetworkServerBridge::disconnectClient>("network.server.disconnectClient", *this);
    loader.bind<&NetworkServerBridge::isClientConnected>("network.server.isClientConnected", *this);
    loader.bind<&NetworkServerBridge::send>("network.server.send", *this);
    loader.bind<&NetworkServerBridge::isMessageModeSupported>("network.server.isMessageModeSupported", *this);
    loader.bind<&NetworkServerBridge::poll>("network.server.poll", *this);
    loader.bind<&NetworkServerBridge::getClientLatency>("network.server.getClientLatency", *this);
    loader.bind<&NetworkServerBridge::getClientName>("network.server.getClientName", *this);
    loader.bind<&NetworkServerBridge::getClientIdentity>("network.server.getClientIdentity", *this);
    loader.bind<&NetworkServerBridge::reserveClientID>("network.server.reserveClientID", *this);
}

int NetworkServerBridge::hostUDP(double port) {
    // The client bridge's rule is reused so that both sides round and refuse alike: 27015.4 hosts
    // on 27015, and 70000 is refused.
    const std::optional<unsigned short> number = NetworkClientBridge::portNumber(port);
    if (!number) {
        logger.warn("Refusing to host on UDP port {}: a port is a whole number from 0 to 65535", port);
        return -1;
    }
    try {
        // The limit is read anew for each server, so a changed setting affects servers hosted
        // later and not those already running.
        return manager.hostServer(
            std::make_unique<qor::net::UDPServer>(*number, TimeSource::system(), readMaxClientsPerAddress()));
    } catch (const std::exception& error) {
        // The text is passed as an argument and not as the format string, since braces in it would
        // otherwise be read as placeholders.
        logger.error("{}", error.what());
        return -1;
    }
}

// Unlike the calls below, this one does not ask hasServer first; an unknown handle is left to
// closeServer.
void NetworkServerBridge::close(int id) { manager.closeServer(id); }

void NetworkServerBridge::disconnectClient(int id, int clientID) {
    if (manager.hasServer(id)) manager.getServer(id)->disconnectClient(clientID);
}

bool NetworkServerBridge::isClientConnected(int id, int clientID) const {
    return manager.hasServer(id) && manager.getServer(id)->isClientConnected(clientID);
}

void NetworkServerBridge::send(int id, int clientID, const std::string& message, int mode) {
    if (!manager.hasServer(id)) return;
    // The string is copied by its length, so a message may hold zero bytes.
    manager.getServer(id)->sendMessage(clientID, std::vector<char>(message.begin(), message.end()),
                                       static_cast<MessageMode>(mode));
}

bool NetworkServerBridge::isMessageModeSupported(int id, int clientID, int mode) const {
    return manager.hasServer(id) &&
           manager.getServer(id)->isMessageModeSupported(clientID, static_cast<MessageMode>(mode));
}

Ref NetworkServerBridge::poll(int id, ThisState state) {
    if (!manager.hasServer(id)) return {};
    Event event{};
    if (!manager.getServer(id)->pollEvent(event)) return {};
    // Passing the client ID adds the clientID field, which tells the script whose event it is; the
    // client bridge leaves it out.
    return NetworkClientBridge::eventToTable(state.L, event, event.clientID);
}

double NetworkServerBridge::getClientLatency(int id, int clientID) const {
    if (!manager.hasServer(id)) return 0.0;
    return PerformanceBridge::toSeconds(manager.getServer(id)->getClientLatency(clientID));
}

std::string NetworkServerBridge::getClientName(int id, int clientID) {
    return manager.hasServer(id) ? manager.getServer(id)->getClientName(clientID) : std::string();
}

std::string NetworkServerBridge::getClientIdentity(int id, int clientID) {
    return manager.hasServer(id) ? manager.getServer(id)->getClientIdentity(clientID) : std::string();
}

int NetworkServerBridge::reserveClientID(int id) {
    // -1 stands for an unknown server here, so a script should check the result before using it as
    // a client ID.
    return manager.hasServer(id) ? manager.getServer(id)->reserveClientID() : -1;
}

}  // namespace lua
