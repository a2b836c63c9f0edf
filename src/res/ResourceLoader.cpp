/*
 * Mounts directories, packages and script functions into a shared aggregator and remembers which
 * sources it put there. The directory, package and function methods first take out the source that
 * has the label, then build the new one and pass it through mountPrefixed to addSource, which
 * records it in ownedSources and in the aggregator. Lookups, removals and order changes go by the
 * aggregator's labels, while ownedSources decides what the destructor takes away. The aggregator
 * is held by reference and must outlive the loader.
 */
#include "res/ResourceLoader.h"

#include "foundation/Error.h"
#include "lua/State.h"
#include "res/DirectorySource.h"
#include "res/LuaSource.h"
#include "res/Package.h"
#include "res/PackageSource.h"
#include "res/SourcePrefixer.h"

namespace qor {

namespace {

// Walks down through aggregators and prefixers until it reaches directories; other kinds of source
// are passed over. A directory mounted by the loader is found in three steps: aggregator,
// prefixer, directory.
void applyCoalescence(res::AbstractSource& source,
                      const fs::DirectoryObserver::CoalescenceSettings& settings) {
    if (auto* directory = dynamic_cast<res::DirectorySource*>(&source)) {
        directory->setEventCoalescence(settings);
    } else if (auto* aggregator = dynamic_cast<res::SourceAggregator*>(&source)) {
        for (const auto& child : aggregator->getSources()) applyCoalescence(*child, settings);
    } else if (auto* prefixer = dynamic_cast<res::SourcePrefixer*>(&source)) {
        // A prefixer may wrap nothing, so its source is tested before it is dereferenced.
        if (prefixer->getSource()) applyCoalescence(*prefixer->getSource(), settings);
    }
}

}  // namespace

ResourceLoader::ResourceLoader(res::SourceAggregator& combinedSource) : combinedSource(combinedSource) {}

ResourceLoader::~ResourceLoader() { removeOwnedSources(); }

void ResourceLoader::addDirectorySource(const std::string& name, const std::string& prefix,
                                        std::int32_t order, const std::string& path, bool underExternalPath,
                                        bool pollChanges) {
    // Tested before removeSource, so that a refused mount leaves the present source of that name
    // in place.
    if (underExternalPath && externalAssetPath.empty())
        throw Error("Cannot mount '" + path +
                    "' under the external asset path: no external asset path is set");
    removeSource(name);
    // With the external path "/ext", the path "mods" becomes "/ext/mods"; otherwise the path is
    // used as given.
    std::string folder = underExternalPath ? externalAssetPath + "/" + path : path;
    auto directory = std::make_shared<res::DirectorySource>(folder);
    directory->setPollingEnabled(pollChanges);
    // Gives a directory mounted later the settings that setAutoReloadCoalescence stored earlier.
    directory->setEventCoalescence(autoReloadCoalescence);
    mountPrefixed(std::move(directory), prefix, order, name);
}

void ResourceLoader::addPackageSource(const std::string& name, const std::string& prefix, std::int32_t order,
                                      const std::string& packagePath) {
    removeSource(name);
    // A package that does not open becomes an empty source.
    mountPrefixed(std::make_shared<res::PackageSource>(res::PackageSource::openPackage(packagePath)), prefix,
                  order, name);
}

void ResourceLoader::addLuaFunctionSource(const std::string& name, const std::string& prefix,
                                          std::int32_t order, const lua::ProtectedFunction& function) {
    // Also ahead of removeSource: an ignored call must not unmount what already has the name.
    if (lua::isClosing(function.getFunction().state())) {
        log.warn("Function source '{}' added while its script state closes: ignored", name);
        return;
    }
    removeSource(name);
    mountPrefixed(std::make_shared<res::LuaSource>(arrayContext, function), prefix, order, name);
}

void ResourceLoader::mountPrefixed(std::shared_ptr<res::AbstractSource> source, const std::string& prefix,
                                   std::int32_t order, const std::string& name) {
    addSource(std::make_shared<res::SourcePrefixer>(std::move(source), prefix), order, name);
}

void ResourceLoader::addSource(std::shared_ptr<res::AbstractSource> source, std::int32_t order,
                               const std::string& name) {
    // The map takes its share first, because the next line moves the pointer away.
    ownedSources[name] = source;
    combinedSource.addSource(std::move(source), order, name);
}

bool ResourceLoader::hasSource(const std::string& name) const {
    return combinedSource.lookUpSourceByLabel(name) != nullptr;
}

void ResourceLoader::removeSource(const std::string& name) {
    if (auto source = combinedSource.lookUpSourceByLabel(name)) combinedSource.removeSource(*source);
}

void ResourceLoader::setSourceOrder(const std::string& name, std::int32_t order) {
    if (auto source = combinedSource.lookUpSourceByLabel(name)) combinedSource.setSourceOrder(*source, order);
}

std::int32_t ResourceLoader::getSourceOrder(const std::string& name) const {
    auto source = combinedSource.lookUpSourceByLabel(name);
    // An unknown name gives 0, which is also a valid order; hasSource tells the two apart.
    return source ? combinedSource.getSourceOrder(*source) : 0;
}

void ResourceLoader::removeOwnedSources() {
    // Removes by identity, not by label, so another owner's source under the same label stays.
    // Sources already taken out are ignored by the aggregator.
    for (const auto& [name, source] : ownedSources) combinedSource.removeSource(*source);
    ownedSources.clear();
}

void ResourceLoader::removeAllSources() {
    // This share keeps the assets alive while the aggregator drops its own.
    std::shared_ptr<res::AbstractSource> assets = combinedSource.lookUpSourceByLabel("");
    combinedSource.clearSources();
    ownedSources.clear();
    if (assets) combinedSource.addSource(std::move(assets), 0, "");
}

void ResourceLoader::setAutoReloadCoalescence(const fs::DirectoryObserver::CoalescenceSettings& settings) {
    autoReloadCoalescence = settings;
    applyCoalescence(combinedSource, settings);
}

}  // namespace qor
