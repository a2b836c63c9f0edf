/*
 * Offers Lua scripts file operations inside one storage folder, nearly all of them direct calls to
 * the storage object. peekPackageFile also reads a single entry out of a package there without
 * mounting it as a source.
 */
#include "scripting/bridges/StorageBridge.h"

#include "lua/TableConversion.h"
#include "res/Package.h"

namespace lua {

void StorageBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&StorageBridge::resolve>("res.storage.resolve", *this);
    loader.bind<&StorageBridge::createDirectory>("res.storage.createDirectory", *this);
    // Bound as "delete" for scripts; the method has another name because delete is a C++ keyword.
    loader.bind<&StorageBridge::remove>("res.storage.delete", *this);
    loader.bind<&StorageBridge::move>("res.storage.move", *this);
    loader.bind<&StorageBridge::getInfo>("res.storage.getInfo", *this);
    loader.bind<&StorageBridge::peekPackageFile>("res.storage.peekPackageFile", *this);
}

std::string StorageBridge::resolve(std::string path) { return storage.resolve(std::move(path)); }

bool StorageBridge::createDirectory(std::string path, bool withParents) {
    return storage.createDirectory(path, withParents);
}

bool StorageBridge::remove(std::string path, bool recursive) {
    // recursive has no effect on a regular file. Everything else, a missing path included, goes to
    // deleteDirectory, whose result is returned.
    if (storage.isRegularFile(path)) return storage.deleteFile(path);
    return storage.deleteDirectory(path, recursive);
}

bool StorageBridge::move(std::string from, std::string to) { return storage.moveFile(from, to); }

Ref StorageBridge::getInfo(ThisState L, std::string path, int flags) {
    if (!storage.fileExists(path)) return {};
    Table info = Table::create(L);
    if (storage.isRegularFile(path)) {
        info.set("file", true);
    } else if (storage.isDirectory(path)) {
        info.set("directory", true);
        info.set("contents", listToTable(storage.list(path, static_cast<fs::ListFlags>(flags)), L));
    }
    // A path that exists but is neither a regular file nor a directory yields an empty table, not
    // nil.
    return info;
}

std::optional<std::string> StorageBridge::peekPackageFile(std::string packagePath, std::string entry) {
    res::Package package;
    // The order matters, since each step works on what the one before it set up, and || stops at
    // the first failure.
    if (!package.openFile(storage.resolve(std::move(packagePath))) || !package.select(entry) ||
        !package.readData())
        return std::nullopt;
    const std::vector<char>& data = package.getContentData();
    // data refers into the local package, so the bytes are copied before it is destroyed on
    // return.
    return std::string(data.begin(), data.end());
}

}  // namespace lua
