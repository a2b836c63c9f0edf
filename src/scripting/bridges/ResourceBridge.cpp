/*
 * Gives Lua scripts access to the game's resources through the loader's combined source, and lets
 * them add, reorder and remove sources of their own. Reads, hashes and listings go straight to
 * that source. Changes travel the other way: a callback registered in the constructor collects
 * them in pendingChanges, and pollChanges hands them out one name at a time. Calls that name a
 * source by label pass isScriptLabel before they touch the loader.
 */
#include "scripting/bridges/ResourceBridge.h"

#include <SFML/System/InputStream.hpp>

#include "foundation/Hash.h"
#include "lua/TableConversion.h"

namespace lua {

ResourceBridge::ResourceBridge(qor::ResourceLoader& loader)
    : loader(loader), storage(fs::LocalStorage::getInstance(fs::LocalStorage::LocalAppData)) {
    // The callback captures this, so the registration held in changeHandle must not outlive the
    // bridge, and the bridge must stay at its address.
    changeHandle = loader.getCombinedSource().addCallback(
        [this](res::ResourceEvent event) { handleResourceEvent(std::move(event)); }, res::AllResourceEvents,
        0);
}

ResourceBridge::ResourceBridge(qor::ResourceLoader& loader, qor::AsyncPackageCompiler& compiler)
    : ResourceBridge(loader) {
    // The delegated constructor has already set up the storage and the change callback. The
    // parameter hides the member of the same name, hence this->.
    this->compiler = std::make_unique<PackageCompilerBridge>(compiler);
}

void ResourceBridge::onLoad(BridgeLoader& bridgeLoader) {
    bridgeLoader.bind<&ResourceBridge::pollChanges>("res.pollChanges", *this);
    bridgeLoader.bind<&ResourceBridge::readFileToString>("res.readFileToString", *this);
    bridgeLoader.bind<&ResourceBridge::getHash>("res.getHash", *this);
    bridgeLoader.bind<&ResourceBridge::resourceExists>("res.resourceExists", *this);
    bridgeLoader.bind<&ResourceBridge::listResources>("res.listResources", *this);
    bridgeLoader.bind<&ResourceBridge::getListFlags>("res.getListFlags");
    bridgeLoader.bind<&ResourceBridge::addDirectorySource>("res.addDirectorySource", *this);
    bridgeLoader.bind<&ResourceBridge::addPackageSource>("res.addPackageSource", *this);
    bridgeLoader.bind<&ResourceBridge::addFunctionSource>("res.addFunctionSource", *this);
    bridgeLoader.bind<&ResourceBridge::removeSource>("res.removeSource", *this);
    bridgeLoader.bind<&ResourceBridge::setSourceOrder>("res.setSourceOrder", *this);
    bridgeLoader.bind<&ResourceBridge::clearSources>("res.clearSources", *this);
    storage.onLoad(bridgeLoader);
    // Without a compiler the res.compiler functions are not bound at all, so scripts cannot count
    // on finding them.
    if (compiler) compiler->onLoad(bridgeLoader);
}

void ResourceBridge::handleResourceEvent(res::ResourceEvent event) {
    logger.debug("Resource '{}' changed.", event.name);
    // A new name starts at 0, and further changes before the next poll are merged by OR. Event
    // bits 1 and 4 for one name give a single entry of 5, so a file that changes often does not
    // make the map grow.
    pendingChanges[event.name] |= event.type;
}

std::optional<std::tuple<std::string, int>> ResourceBridge::pollChanges() {
    if (pendingChanges.empty()) return std::nullopt;
    auto first = pendingChanges.begin();
    // Name and bits are copied out before the erase, which destroys the entry that first points
    // to. The map is unordered, so names do not come out in the order in which they changed.
    std::tuple<std::string, int> change{first->first, first->second};
    pendingChanges.erase(first);
    return change;
}

std::optional<std::string> ResourceBridge::readFileToString(std::string name) {
    std::vector<char> data;
    if (!loader.getCombinedSource().loadResource(name, data)) return std::nullopt;
    // Built from the whole byte range, so binary content with zero bytes arrives complete; an
    // empty resource that loads gives an empty string and not nil.
    return std::string(data.begin(), data.end());
}

std::optional<std::string> ResourceBridge::getHash(std::string name) {
    std::unique_ptr<sf::InputStream> stream = loader.getCombinedSource().openStream(name);
    if (!stream) return std::nullopt;
    std::string digest = hash::computeBlake256(*stream);
    // An empty digest is turned into nil, so a script never takes a failed hash for a real one.
    if (digest.empty()) return std::nullopt;
    return digest;
}

bool ResourceBridge::resourceExists(std::string name) {
    return loader.getCombinedSource().resourceExists(name);
}

Table ResourceBridge::listResources(ThisState L, std::string path, int flags) {
    // flags is a combination of the values from getListFlags, which scripts should use instead of
    // fixed numbers because those values come from the C++ enumerators.
    return listToTable(
        loader.getCombinedSource().getResourceList(std::move(path), static_cast<fs::ListFlags>(flags)), L);
}

Table ResourceBridge::getListFlags(ThisState L) {
    // Sized for no array slots and the five named fields set below; adjust the count when a flag
    // is added.
    Table flags = Table::create(L, 0, 5);
    flags.set("FILES", static_cast<int>(fs::Files));
    flags.set("DIRECTORIES", static_cast<int>(fs::Directories));
    flags.set("RECURSIVE", static_cast<int>(fs::Recursive));
    flags.set("SORTED", static_cast<int>(fs::Sorted));
    flags.set("FULL_PATH", static_cast<int>(fs::FullPath));
    return flags;
}

// The empty label (also what a missing or nil label reads as) is the game's own assets:
// scripts may neither replace, remove nor move them.
bool ResourceBridge::isScriptLabel(const std::string& label, const char* function) {
    // Callers must return without touching the loader when this is false. The function name they
    // pass only serves the warning, so it should match the name bound in onLoad.
    if (!label.empty()) return true;
    logger.warn("bridge.res.{}: the empty label belongs to the game's own assets: ignored", function);
    return false;
}

void ResourceBridge::addDirectorySource(std::string label, std::string prefix, int order, std::string path,
                                        bool underExternalPath, bool pollChanges) {
    if (!isScriptLabel(label, "addDirectorySource")) return;
    loader.addDirectorySource(label, prefix, order, path, underExternalPath, pollChanges);
}

void ResourceBridge::addPackageSource(std::string label, std::string prefix, int order,
                                      std::string packagePath) {
    if (!isScriptLabel(label, "addPackageSource")) return;
    loader.addPackageSource(label, prefix, order, packagePath);
}

void ResourceBridge::addFunctionSource(std::string label, std::string prefix, int order,
                                       ProtectedFunction function) {
    if (!isScriptLabel(label, "addFunctionSource")) return;
    loader.addLuaFunctionSource(label, prefix, order, function);
}

void ResourceBridge::removeSource(std::string label) {
    if (isScriptLabel(label, "removeSource")) loader.removeSource(label);
}

void ResourceBridge::setSourceOrder(std::string label, int order) {
    if (isScriptLabel(label, "setSourceOrder")) loader.setSourceOrder(label, order);
}

// There is no label to check here, so which sources are dropped is decided by removeAllSources
// alone.
void ResourceBridge::clearSources() { loader.removeAllSources(); }

}  // namespace lua
