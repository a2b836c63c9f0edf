#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "foundation/Logger.h"
#include "lua/AbstractBridge.h"
#include "lua/ProtectedFunction.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"
#include "res/AsyncPackageCompiler.h"
#include "res/ResourceEvent.h"
#include "res/ResourceLoader.h"
#include "scripting/bridges/PackageCompilerBridge.h"
#include "scripting/bridges/StorageBridge.h"

namespace lua {

// bridge.res: the scripts read, list and hash the game's resources, mount and unmount their
// own sources through the game's loader, and poll the names that changed. It also publishes
// bridge.res.storage (the per-user local data folder) and, when built with a compiler,
// bridge.res.compiler. Changes are kept across script resets until a script polls them.
class ResourceBridge : public AbstractBridge {
public:
    explicit ResourceBridge(qor::ResourceLoader& loader);
    ResourceBridge(qor::ResourceLoader& loader, qor::AsyncPackageCompiler& compiler);

    void onLoad(BridgeLoader& bridgeLoader) override;
    void handleResourceEvent(res::ResourceEvent event);

private:
    std::optional<std::tuple<std::string, int>> pollChanges();
    std::optional<std::string> readFileToString(std::string name);
    // Nil also when the resource cannot be read to its end.
    std::optional<std::string> getHash(std::string name);
    bool resourceExists(std::string name);
    Table listResources(ThisState L, std::string path, int flags);
    static Table getListFlags(ThisState L);
    void addDirectorySource(std::string label, std::string prefix, int order, std::string path,
                            bool underExternalPath, bool pollChanges);
    void addPackageSource(std::string label, std::string prefix, int order, std::string packagePath);
    void addFunctionSource(std::string label, std::string prefix, int order, ProtectedFunction function);
    void removeSource(std::string label);
    // False, with a warning, for a label a script may not use.
    bool isScriptLabel(const std::string& label, const char* function);
    void setSourceOrder(std::string label, int order);
    void clearSources();

    std::unordered_map<std::string, int> pendingChanges;
    res::AbstractSource::Callbacks::ScopedHandle changeHandle;
    qor::ResourceLoader& loader;
    StorageBridge storage;
    std::unique_ptr<PackageCompilerBridge> compiler;
    Logger logger{"ResourceBridge"};
};

}  // namespace lua
