#pragma once

#include <optional>
#include <string>

#include "foundation/LocalStorage.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace lua {

// bridge.res.storage: the scripts' own files and folders in a per-user storage. Every path
// is confined to the storage's root by fs::LocalStorage; an unusable storage fails every call.
class StorageBridge : public AbstractBridge {
public:
    explicit StorageBridge(fs::LocalStorage& storage) : storage(storage) {}

    fs::LocalStorage& getStorage() const { return storage; }
    void onLoad(BridgeLoader& loader) override;

private:
    std::string resolve(std::string path);
    bool createDirectory(std::string path, bool withParents);
    bool remove(std::string path, bool recursive);
    bool move(std::string from, std::string to);
    Ref getInfo(ThisState L, std::string path, int flags);
    // Nil for a missing or damaged package, a missing entry and an entry that does not read.
    std::optional<std::string> peekPackageFile(std::string packagePath, std::string entry);

    fs::LocalStorage& storage;
};

}  // namespace lua
