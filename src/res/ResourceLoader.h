#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/DirectoryObserver.h"
#include "foundation/Logger.h"
#include "lua/ProtectedFunction.h"
#include "res/SourceAggregator.h"

namespace qorc {
class ArrayContext;
}

namespace qor {

// The game's handle on its resource tree: mounts directories, packages and script functions
// into the application's root aggregator by name (the name is the source's label there),
// each behind a prefixing source, and takes exactly its own sources away again.
class ResourceLoader {
public:
    explicit ResourceLoader(res::SourceAggregator& combinedSource);
    virtual ~ResourceLoader();
    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;

    res::SourceAggregator& getCombinedSource() const { return combinedSource; }
    void setArrayContext(qorc::ArrayContext* context) { arrayContext = context; }
    qorc::ArrayContext* getArrayContext() const { return arrayContext; }
    void setExternalAssetPath(std::string path) { externalAssetPath = std::move(path); }
    const std::string& getExternalAssetPath() const { return externalAssetPath; }
    const fs::DirectoryObserver::CoalescenceSettings& getAutoReloadCoalescence() const {
        return autoReloadCoalescence;
    }

    // Each replaces a mounted source of the same name. A directory placed under the external
    // asset path while that path is empty is refused with Error; nothing changes then.
    void addDirectorySource(const std::string& name, const std::string& prefix, std::int32_t order,
                            const std::string& path, bool underExternalPath, bool pollChanges);
    void addPackageSource(const std::string& name, const std::string& prefix, std::int32_t order,
                          const std::string& packagePath);
    void addLuaFunctionSource(const std::string& name, const std::string& prefix, std::int32_t order,
                              const lua::ProtectedFunction& function);
    void addSource(std::shared_ptr<res::AbstractSource> source, std::int32_t order, const std::string& name);

    // By label in the aggregator, not only the loader's own; unknown names do nothing.
    bool hasSource(const std::string& name) const;
    void removeSource(const std::string& name);
    void setSourceOrder(const std::string& name, std::int32_t order);
    std::int32_t getSourceOrder(const std::string& name) const;

    void removeOwnedSources();
    // Leaves only the application's assets (label "") in the aggregator, at order 0.
    void removeAllSources();
    // Stores the settings and hands them to every directory source below the aggregator.
    void setAutoReloadCoalescence(const fs::DirectoryObserver::CoalescenceSettings& settings);

private:
    void mountPrefixed(std::shared_ptr<res::AbstractSource> source, const std::string& prefix,
                       std::int32_t order, const std::string& name);

    res::SourceAggregator& combinedSource;
    qorc::ArrayContext* arrayContext = nullptr;
    std::string externalAssetPath;
    std::unordered_map<std::string, std::shared_ptr<res::AbstractSource>> ownedSources;
    fs::DirectoryObserver::CoalescenceSettings autoReloadCoalescence;
    Logger log{"ResourceLoader"};
};

}  // namespace qor
