#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DataStream.h"
#include "foundation/DirectoryObserver.h"
#include "foundation/FileObserver.h"
#include "platform/UserFolders.h"

namespace version {
inline constexpr const char* applicationName = "Pulsevane";
}

namespace fs {

// Listing options; combine as bits.
enum ListFlags : int {
    Files = 1,
    Directories = 2,
    Recursive = 4,
    Sorted = 8,
    FullPath = 16,
};

// A per-user folder under the application's name. Callers use relative paths that can
// never leave the folder. A storage whose root is empty (or could not be found) is
// unusable: every operation on it fails.
class LocalStorage {
public:
    enum Path : std::int32_t {
        WorkingDirectory = 0,
        UserProfile = 1,
        AppData = 2,
        LocalAppData = 3,
        LocalCache = 4,
    };

    explicit LocalStorage(std::string root);
    explicit LocalStorage(Path path);

    // The shared storage of that kind; all five are built together on the first call.
    static LocalStorage& getInstance(Path path);
    static std::string getSpecialPath(Path path);
    static std::string getSpecialPath(Path path, const platform::UserFolders& folders);
    static std::string getApplicationIdentifier();

    // Rewrites a relative path into a full path under the root; false when the storage is unusable.
    bool checkPath(std::string& path) const;
    // The rewritten path, or the empty string when the storage is unusable.
    std::string resolve(std::string path) const;

    bool fileExists(const std::string& path) const;
    bool isRegularFile(const std::string& path) const;
    bool isDirectory(const std::string& path) const;
    bool createDirectory(const std::string& path, bool withParents = false) const;
    bool deleteFile(const std::string& path) const;
    bool deleteDirectory(const std::string& path, bool recursive = false) const;
    bool moveFile(const std::string& source, const std::string& destination) const;

    std::vector<std::string> list(const std::string& folder, ListFlags flags) const;

    std::unique_ptr<DirectoryObserver> observeDirectory(const std::string& folder) const;
    std::unique_ptr<DirectoryObserver> observeDirectory(const std::string& folder, int eventMask,
                                                        bool recursive) const;
    std::unique_ptr<FileObserver> observeFile(const std::string& path) const;

    DataStream openInputStream(const std::string& path) const;
    DataStream openOutputStream(const std::string& path) const;

private:
    template <typename Operation>
    bool onResolved(const std::string& path, Operation operation) const;

    std::string root;
};

}  // namespace fs
