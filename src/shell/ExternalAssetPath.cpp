/*
 * Searches for the asset folder in a fixed order and keeps the result for the configuration. Call
 * initWithConfig before detect, because the check file, the application name and the dialog title
 * all come from the configuration. The automatic steps and the user's choice each yield a path or
 * INVALID, and checkValid decides whether the search stops there. A Steam API or folder prompt
 * that was not set merely makes its step yield nothing.
 */
#include "shell/ExternalAssetPath.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "cfg/DataTypes.h"
#include "foundation/Utilities.h"
#include "platform/UserFolders.h"
#include "shell/SteamLibraryFolders.h"

namespace {

using StringKey = cfg::PrimitiveType<cfg::detail::StringKey, false>;

const StringKey& folderKey() {
    static const StringKey key("qor.game.assets.external.path");
    return key;
}
const StringKey& promptKey() {
    static const StringKey key("qor.game.assets.external.prompt");
    return key;
}
const StringKey& checkFileKey() {
    static const StringKey key("qor.game.assets.external.checkFile");
    return key;
}
const StringKey& steamAppNameKey() {
    static const StringKey key("qor.game.assets.external.steamAppName");
    return key;
}

constexpr std::uint32_t installDirBufferSize = 32768;

// Where Steam keeps its own folder for this user, most likely first.
std::vector<std::string> steamFolderCandidates() {
    // Without a home folder there is nothing to build on, and the empty list makes the caller
    // report INVALID as the directory.
    const std::string home = platform::systemUserFolders().profile();
    if (home.empty()) return {};
    return {home + "/.steam/steam", home + "/.local/share/Steam"};
}

std::string currentFolder() {
    // The error_code overload keeps a deleted or unreadable working folder from throwing; the
    // dialog then gets an empty start folder.
    std::error_code error;
    std::filesystem::path path = std::filesystem::current_path(error);
    return error ? std::string() : path.string();
}

}  // namespace

const std::string ExternalAssetPath::INVALID;

// Touching the four keys constructs them along with the instance, instead of at the first
// configuration read.
ExternalAssetPath::ExternalAssetPath() : logger("ExternalAssetPath") {
    folderKey();
    promptKey();
    checkFileKey();
    steamAppNameKey();
}

ExternalAssetPath& ExternalAssetPath::getInstance() {
    static ExternalAssetPath instance;
    return instance;
}

// The configured folder is taken over without looking at the disk; isValid then only tells whether
// it is non-empty.
void ExternalAssetPath::initWithConfig(cfg::Config& config) {
    folder = config.getCachedValue(folderKey());
    prompt = config.getCachedValue(promptKey());
    checkFile = config.getCachedValue(checkFileKey());
    steamAppName = config.getCachedValue(steamAppNameKey());
}

void ExternalAssetPath::saveToConfig(cfg::Config& config) { config.writeValue(folderKey(), folder); }

// The stored folder is replaced even when the search fails, so a failed detect also discards a
// folder that came from the configuration.
bool ExternalAssetPath::detect() {
    folder = detectPath();
    return isValid();
}

std::string ExternalAssetPath::detectPath() const {
    // The order matters: the user is asked only after both automatic steps have failed. An empty
    // path fails checkValid without a log line, so a step without an answer passes quietly to the
    // next.
    for (auto step : {&ExternalAssetPath::checkSteamAppInstallPath, &ExternalAssetPath::guessSteamAppPath,
                      &ExternalAssetPath::choosePathManually}) {
        std::string path = (this->*step)();
        if (checkValid(path)) return path;
    }
    return INVALID;
}

bool ExternalAssetPath::checkValid(std::string path) const {
    if (path.empty()) return false;
    // With a check file configured, the folder counts only if that file lies in it; otherwise any
    // existing directory will do.
    const bool valid = checkFile.empty() ? isDirectory(path) : isRegularFile(joinPaths(path, checkFile));
    if (!valid) logger.info("'{}' is not a valid external asset path", path);
    return valid;
}

std::string ExternalAssetPath::checkSteamAppInstallPath() const {
    if (steamAPI == nullptr) {
        logger.warn("Cannot check Steam application installation directory: API not loaded");
        return INVALID;
    }
    std::string path(installDirBufferSize, '\0');
    const std::uint32_t appID = steamAPI->getAppID();
    const auto length =
        static_cast<std::int32_t>(steamAPI->getAppInstallDir(appID, path.data(), installDirBufferSize));
    // Read as signed, so a negative result is refused like 0, and a length beyond the buffer never
    // reaches resize.
    if (length <= 0 || length > static_cast<std::int32_t>(installDirBufferSize)) {
        logger.warn("No Steam application installation directory for AppID {}", appID);
        return INVALID;
    }
    path.resize(static_cast<std::size_t>(length));
    // Drops terminators that the length may include: 3 bytes holding "/a" and a NUL become "/a".
    // If all bytes are NUL, npos + 1 wraps to 0 and the path becomes empty.
    path.erase(path.find_last_not_of('\0') + 1);
    logger.info("Checking Steam application installation directory: '{}'", path);
    return path;
}

std::string ExternalAssetPath::guessSteamAppPath() const {
    if (steamAppName.empty()) {
        logger.info("Skipping Steam application directory heuristic (no application name given)");
        return INVALID;
    }
    const std::vector<std::string> candidates = steamFolderCandidates();
    for (const std::string& steamFolder : candidates) {
        // Only the first candidate that exists is searched; when the game is not found there, the
        // second one is not tried.
        if (isDirectory(steamFolder)) return findGameInLibraries(steamFolder);
    }
    logger.warn("Invalid Steam installation directory '{}'",
                candidates.empty() ? INVALID : candidates.front());
    return INVALID;
}

// The Steam folder is the first library; the others are listed in its library file.
std::string ExternalAssetPath::findGameInLibraries(const std::string& steamFolder) const {
    logger.info("Using Steam installation directory '{}'", steamFolder);
    std::vector<std::string> libraries{steamFolder};
    const std::string listing = readFileToString(joinPaths(steamFolder, "steamapps/libraryfolders.vdf"));
    for (std::string& library : qor::parseSteamLibraryFolders(listing)) {
        logger.info("Found external library path '{}'", library);
        libraries.push_back(std::move(library));
    }
    for (const std::string& library : libraries) {
        logger.info("Checking library path '{}'", library);
        // For the library "/games" and the name "Foo" this gives "/games/steamapps/common/Foo".
        // The first library that passes the check wins, starting with the Steam folder itself.
        std::string candidate = joinPaths(joinPaths(library, "steamapps/common"), steamAppName);
        if (checkValid(candidate)) {
            logger.info("Found game directory '{}'", candidate);
            return candidate;
        }
    }
    return INVALID;
}

// Asks until a valid folder is picked or the dialog is cancelled; each dialog opens at
// the folder picked last.
std::string ExternalAssetPath::choosePathManually() const {
    if (folderPrompt == nullptr) return INVALID;
    std::string start = currentFolder();
    for (;;) {
        std::string picked = folderPrompt->chooseFolder(prompt, start);
        // Cancelling is the only way out without a valid folder, so the empty answer must be
        // tested before checkValid, which would reject it and reopen the dialog.
        if (picked.empty()) return INVALID;
        if (checkValid(picked)) return picked;
        start = std::move(picked);
    }
}
