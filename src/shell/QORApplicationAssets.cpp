// Asset mounting of the application core: loose files, external folders and packages,
// mounted into one aggregator in that search order.
#include <memory>
#include <string>
#include <vector>

#include "cfg/DataTypes.h"
#include "foundation/Error.h"
#include "foundation/NumberConversion.h"
#include "res/Package.h"
#include "res/SourcePrefixer.h"
#include "shell/ConfigListKey.h"
#include "shell/ExternalAssetPath.h"
#include "shell/QORApplication.h"

namespace {

using StringKey = cfg::PrimitiveType<cfg::detail::StringKey, false>;
using BoolKey = cfg::PrimitiveType<cfg::detail::BoolKey, false>;
using FloatKey = cfg::PrimitiveType<cfg::detail::FloatKey, false>;

// One external mount point: a folder below the external asset folder and the resource
// path prefix it is shown under.
struct MountPoint {
    std::string source;
    std::string target;
};

// Both keys hang off the path of one list entry: a path "p" gives "p.source" and "p.target".
struct MountPointKey {
    explicit MountPointKey(const std::string& path) : source(path + ".source"), target(path + ".target") {}
    StringKey source;
    StringKey target;
};

struct AssetKeys {
    StringKey path{"qor.game.assets.path"};
    BoolKey externalRequired{"qor.game.assets.external.required"};
    qor::ConfigListKey<MountPointKey> mountPoints{"qor.game.assets.external.mountPoints"};
    qor::ConfigListKey<StringKey> packages{"qor.game.assets.packages"};
};

// Built on the first call instead of at program start, then shared, so each sync() works on the
// same two list keys.
AssetKeys& keys() {
    static AssetKeys instance;
    return instance;
}

std::vector<MountPoint> readMountPoints(const cfg::Config& config) {
    std::vector<MountPoint> points;
    for (const MountPointKey& key : keys().mountPoints.sync(config)) {
        points.push_back({config.getCachedValue(key.source), config.getCachedValue(key.target)});
    }
    return points;
}

std::vector<std::string> readPackagePaths(const cfg::Config& config) {
    std::vector<std::string> paths;
    for (const StringKey& key : keys().packages.sync(config)) paths.push_back(config.getCachedValue(key));
    return paths;
}

// The external asset folder from the configuration, or else from a search; the folder
// found is written back to the user configuration.
std::string locateExternalFolder(cfg::Config& config) {
    ExternalAssetPath& external = ExternalAssetPath::getInstance();
    external.initWithConfig(config);
    // A valid configured folder skips the search. If the search fails too, the error passes out
    // through initExternalAssets() and loadAssets(), so no package gets mounted.
    if (!external.isValid()) external.detect();
    if (!external.isValid()) throw Error("Invalid game directory specified");
    external.saveToConfig(config);
    return external.getFolder();
}

}  // namespace

void QORApplication::loadAssets() {
    // Both aggregators must exist before the calls below, which add straight to assetSource.
    // getResources() hands out rootSource, which holds assetSource under an empty prefix.
    assetSource = std::make_shared<res::SourceAggregator>();
    rootSource = std::make_shared<res::SourceAggregator>();
    rootSource->addSource(assetSource, 0, "");
    // The gaps leave room for several sources of one kind: mount points take 50, 51 and so on,
    // packages 100, 101 and so on. Fifty mount points fill 50 to 99; one more would share 100 with
    // the first package.
    initDirectoryAssets(0);
    initExternalAssets(50);
    initPackageAssets(100);
    updateConfig();
}

void QORApplication::initDirectoryAssets(int order) {
    if (directorySource) return;
    const std::string path = config->getCachedValue(keys().path);
    if (path.empty()) return;
    directorySource = std::make_shared<res::DirectorySource>(path);
    if (!directorySource->isValid()) return;
    assetSource->addSource(directorySource, order, "");
}

void QORApplication::initExternalAssets(int order) {
    // When external assets are not required there is no folder search, and so no error for a
    // missing folder.
    if (!config->getCachedValue(keys().externalRequired)) return;
    const std::string folder = locateExternalFolder(*config);
    const std::vector<MountPoint> points = readMountPoints(*config);
    for (const MountPoint& point : points) {
        auto directory = std::make_shared<res::DirectorySource>(folder + "/" + point.source);
        // With the folder "/data", the source "maps" and the target "world", the directory
        // "/data/maps" is shown under "world". SourcePrefixer adds that prefix, so the aggregator
        // gets an empty one.
        assetSource->addSource(std::make_shared<res::SourcePrefixer>(directory, point.target), order++, "");
    }
}

void QORApplication::initPackageAssets(int order) {
    for (const std::string& path : readPackagePaths(*config)) {
        std::unique_ptr<res::Package> package = res::PackageSource::openPackage(path);
        // A package that does not open uses up no order number: of three paths whose second fails,
        // the first gets 100 and the third 101.
        if (!package->isOpen()) continue;
        packageSource = std::make_shared<res::PackageSource>(std::move(package));
        assetSource->addSource(packageSource, order++, "");
    }
}

// The keys are made once, on the first call, but the values are asked for on each call. The
// interval and the maximum are configured in seconds.
fs::DirectoryObserver::CoalescenceSettings QORApplication::getCoalescenceSettings() const {
    static const BoolKey enabled("qor.game.assets.autoReload.delay.enabled");
    static const FloatKey interval("qor.game.assets.autoReload.delay.interval");
    static const FloatKey maximum("qor.game.assets.autoReload.delay.maximum");
    fs::DirectoryObserver::CoalescenceSettings settings;
    settings.enabled = config->getCachedValue(enabled);
    settings.interval = secondsToTime(config->getCachedValue(interval));
    settings.maximum = secondsToTime(config->getCachedValue(maximum));
    return settings;
}
