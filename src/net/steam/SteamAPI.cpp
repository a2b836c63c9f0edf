/*
 * Keeps the process-wide Steam lifecycle in three static members: whether the API was started,
 * whether it was shut down, and which instance lives. A start writes the AppID file, then
 * initialises the port. Destroying an instance only frees the place for another init; the API
 * itself runs on until shutdown, after which init refuses for good. Nothing here locks, so the
 * static state relies on callers not racing each other.
 */
#include "net/steam/SteamAPI.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "steam/SteamPort.h"

namespace qor::steam {

bool SteamAPI::isAPIInitialized = false;
bool SteamAPI::isAPIShutDown = false;
SteamAPI* SteamAPI::activeInstance = nullptr;

Logger& SteamAPI::getLogger() {
    static Logger logger("SteamAPI");
    return logger;
}

void SteamAPI::resetProcessState() {
    isAPIInitialized = false;
    isAPIShutDown = false;
    activeInstance = nullptr;
}

std::unique_ptr<SteamAPI> SteamAPI::init(std::uint32_t appID) {
    // Checked first because shutdown leaves isAPIInitialized set, so the test below would take a
    // stopped API for a running one.
    if (isAPIShutDown) {
        getLogger().warn("Steam API has already been shut down");
        return nullptr;
    }
    if (!isAPIInitialized && !startAPI(appID)) return nullptr;
    if (activeInstance) {
        getLogger().warn("Steam API is already in use");
        return nullptr;
    }
    return std::make_unique<SteamAPI>(Key{});
}

bool SteamAPI::initIfNecessary(std::uint32_t appID) { return isAPIInitialized || startAPI(appID); }

bool SteamAPI::startAPI(std::uint32_t appID) {
    // Must come before the port's init, since Steam reads the AppID from this file when the
    // program was not launched through Steam.
    writeAppIDToFile(appID);
    // A failure leaves isAPIInitialized false, so a later call tries the start again.
    if (!port::getSteamPort().init()) {
        getLogger().error("Failed to initialize Steam API");
        return false;
    }
    getLogger().debug("Steam API initialized successfully");
    isAPIInitialized = true;
    return true;
}

void SteamAPI::shutdown() {
    if (!isAPIInitialized || isAPIShutDown) return;
    getLogger().debug("Shutting down Steam API...");
    port::getSteamPort().shutdown();
    isAPIShutDown = true;
}

void SteamAPI::writeAppIDToFile(std::uint32_t appID) {
    if (appID == 0) {
        getLogger().debug("Skipping AppID generation");
        return;
    }
    const std::string expected = std::to_string(appID);
    std::error_code error;
    // An existing file is never overwritten, even when it holds another ID; the mismatch is only
    // logged.
    if (std::filesystem::exists(AppIDFile, error)) {
        std::ifstream file(AppIDFile, std::ios::binary);
        std::string text(30, '\0');
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        // Cuts the buffer to what was read, which is nothing if the file could not be opened.
        text.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        // Surrounding whitespace is ignored: "1234\r\n" matches 1234. A blank file gives npos for
        // both positions and becomes an empty string.
        const std::string trimmed = first == std::string::npos ? "" : text.substr(first, last - first + 1);
        if (trimmed == expected)
            getLogger().debug("Found matching AppID '{}'", appID);
        else
            getLogger().warn("Found mismatched AppID '{}'", trimmed);
        return;
    }
    std::ofstream file(AppIDFile, std::ios::binary | std::ios::trunc);
    file << expected;
    // Closing flushes the buffer, so a failed write shows in the stream state tested next.
    file.close();
    if (file)
        getLogger().info("Successfully wrote AppID '{}'", appID);
    else
        getLogger().warn("Failed to write AppID '{}' to file '{}'", appID, AppIDFile);
}

SteamAPI::SteamAPI(Key) {
    activeInstance = this;
    p2pMessageDispatcher = std::make_unique<P2PMessageDispatcher>();
    relayEventDispatcher = std::make_unique<RelayEventDispatcher>();
}

SteamAPI::~SteamAPI() {
    // Lets init hand out a new instance; the dispatchers then go in reverse order of their
    // creation.
    activeInstance = nullptr;
    relayEventDispatcher.reset();
    p2pMessageDispatcher.reset();
}

void SteamAPI::runCallbacks() {
    port::getSteamPort().runCallbacks();
    p2pMessageDispatcher->process();
}

std::uint64_t SteamAPI::getSteamID() const { return port::getSteamPort().getSteamID(); }

std::uint32_t SteamAPI::getAppID() const { return port::getSteamPort().getAppID(); }

std::uint64_t SteamAPI::getServerTimestamp() const { return port::getSteamPort().getServerRealTime(); }

}  // namespace qor::steam
