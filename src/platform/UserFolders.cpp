/*
 * Finds the user's home, configuration and data folders from the environment. The public lookups
 * go through absoluteVariable() first; the two data folders fall back to a fixed path below
 * profile(), which itself falls back to the password database. An empty string travels up as the
 * sign of failure.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Only absolute settings count; relative ones are ignored as if unset.
std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return withoutTrailingSlashes(value);
}

std::string passwordDatabaseHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when the system states no limit, so a fixed size serves then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry can yield return code 0 with found still null, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
        found->pw_dir[0] != '/') {
        return {};
    }
    return withoutTrailingSlashes(found->pw_dir);
}

std::string underProfile(const UserFolders& folders, const char* variable, const char* fallback) {
    std::string folder = absoluteVariable(variable);
    if (!folder.empty()) return folder;
    std::string home = folders.profile();
    if (home.empty()) return {};
    // A home of "/" is dropped, giving "/.config" and not "//.config".
    return (home == "/" ? std::string() : home) + fallback;
}

}  // namespace

std::string EnvironmentUserFolders::profile() const {
    std::string home = absoluteVariable("HOME");
    return home.empty() ? passwordDatabaseHome() : home;
}

std::string EnvironmentUserFolders::roamingData() const {
    return underProfile(*this, "XDG_CONFIG_HOME", "/.config");
}

std::string EnvironmentUserFolders::localData() const {
    return underProfile(*this, "XDG_DATA_HOME", "/.local/share");
}

const UserFolders& systemUserFolders() {
    static const EnvironmentUserFolders folders;
    return folders;
}

}  // namespace platform
