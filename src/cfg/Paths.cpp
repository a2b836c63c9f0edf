/*
 * Builds per-user paths by appending fixed suffixes to one main folder, and searches several
 * folders for the asset package. Nothing is cached: each call reads APPDATA again, so a change to
 * the variable shows in the next call. Paths below the main folder go through underMain, which
 * keeps an unset variable from turning "/config" into a path at the file system's root.
 */
#include "cfg/Paths.h"

#include <cstdlib>

#include "foundation/Utilities.h"
#include "platform/Executable.h"

namespace paths {

namespace {

// A folder below the main path; "" when there is no main path, never a path from "/".
std::string underMain(const std::string& suffix) {
    const std::string main = getMainPath();
    return main.empty() ? std::string() : main + suffix;
}

}  // namespace

void createPaths() {}

std::string getPackageExtension() { return ".gmp"; }
std::string getContentExtension() { return ".gmc"; }
std::string getScriptExtension() { return ".gms"; }
std::string getConfigExtension() { return ".gmn"; }

std::string getMainPath() {
    const char* appData = std::getenv("APPDATA");
    if (!appData || !*appData) return {};
    return std::string(appData) + "/Hestrel/Glassmeadow";
}

std::string getDefaultDataPath() { return getMainPath(); }

std::string getConfigPath() { return underMain("/config"); }

// The name "game" gives the main path followed by "/config/game.gmn".
std::string getConfigFileName(const std::string& name) {
    return underMain("/config/" + name + getConfigExtension());
}

std::string getConfigFileName(ConfigFile kind) {
    switch (kind) {
        case Game:
            return getConfigFileName(std::string("game"));
        case ModelEditor:
            return getConfigFileName(std::string("modeleditor"));
        default:
            return getConfigFileName("config" + std::to_string(static_cast<int>(kind)));
    }
}

std::string getExecutableFileName() { return platform::executableFileName(1023); }

std::string getExecutablePath() {
    const std::string file = getExecutableFileName();
    const std::size_t slash = file.rfind('/');
    // "/opt/app/run" gives "/opt/app"; a name without a slash comes back whole.
    return slash == std::string::npos ? file : file.substr(0, slash);
}

std::string getDataPath(int kind) {
    switch (kind) {
        case 0:
        case 1:
            return getMainPath();
        case 2:
            return getExecutablePath();
        case 3:
            return ".";
        default:
            return {};
    }
}

// mainOnly: the package in the main path. Otherwise the first of the data paths (kinds 0 to 3,
// stopping at an empty one) that holds the package file.
std::string getAssetsFileName(bool mainOnly) {
    const std::string fileName = "/assets" + getPackageExtension();
    if (mainOnly) return underMain(fileName);
    // Kind 4 has no folder, so the search ends at the empty check at the latest. Without a main
    // path kind 0 is already empty, and neither the executable's folder nor "." is tried.
    for (int kind = 0; kind <= 4; ++kind) {
        const std::string folder = getDataPath(kind);
        if (folder.empty()) return {};
        if (isRegularFile(folder + fileName)) return folder + fileName;
    }
    return {};
}

std::string getPluginPath() { return underMain("/plugins"); }
std::string getPluginSourcePath() { return underMain("/dev"); }

}  // namespace paths
