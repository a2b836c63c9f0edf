/*
 * Compiles resource packages in the background, one thread for each package file. compile() starts
 * the thread and stores its Package record; runBuild() fills that record while the caller polls
 * status, progress and log messages. The two sides meet only in the record, through atomics and a
 * mutex over the log queue. The packages map has no lock, so calls that change it must not overlap
 * with other calls on the same object.
 */
#include "res/AsyncPackageCompiler.h"

#include <exception>
#include <filesystem>

#include "foundation/Utilities.h"
#include "res/PackageCompiler.h"

namespace qor {

namespace {

// Called on the build thread with that thread's own logger; the queue needs the lock because
// pollLogOutput() takes from it.
void queueMessage(AsyncPackageCompiler::Package& package, Logger& logger, Logger::Level level,
                  const std::string& message) {
    if (level <= Logger::Level::critical) logger.log(level, message);
    std::lock_guard lock(package.mutex);
    package.logQueue.emplace_back(level, message);
}

}  // namespace

AsyncPackageCompiler::AsyncPackageCompiler() = default;

AsyncPackageCompiler::~AsyncPackageCompiler() { clear(); }

// Different spellings meet in one key: with /work as current directory, "out/../a.pak" and
// "/work/a.pak" both give "/work/a.pak". A relative name therefore finds its build only while the
// current directory stays the same.
std::string AsyncPackageCompiler::buildKey(const std::string& packageName) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(packageName, error);
    return error ? packageName : absolute.lexically_normal().string();
}

bool AsyncPackageCompiler::compile(const std::string& sourcePath, std::vector<std::string> files,
                                   const std::string& packageName) {
    const std::string key = buildKey(packageName);
    // This also refuses a package whose build has ended but has not been released.
    if (packages.count(key) > 0) {
        log.error("Cannot compile package '{}': package is already being compiled", packageName);
        return false;
    }
    if (!isDirectory(sourcePath)) {
        log.error("Cannot compile package '{}': source path '{}' is not a valid directory", packageName,
                  sourcePath);
        return false;
    }
    log.info("Compiling resources from directory '{}' into package '{}'", sourcePath, packageName);
    // The record lives on the heap, so the reference given to the thread stays valid when the
    // pointer moves into the map.
    auto package = std::make_unique<Package>();
    package->name = packageName;
    package->thread = std::thread(runBuild, std::ref(*package), sourcePath, std::move(files), packageName);
    packages.emplace(key, std::move(package));
    return true;
}

void AsyncPackageCompiler::runBuild(Package& package, std::string sourcePath, std::vector<std::string> files,
                                    std::string packageName) {
    Logger logger("AsyncPackageCompiler");
    // An exception leaving a thread's function would end the process, so both handlers turn it
    // into a failed build.
    try {
        res::PackageCompiler compiler;
        compiler.setSourcePath(std::move(sourcePath));
        compiler.setSourceFiles(std::move(files));
        compiler.setPackageFile(std::move(packageName));
        compiler.setPermissive(false);
        compiler.setLogCallback([&](Logger::Level level, const std::string& message) {
            queueMessage(package, logger, level, message);
        });
        compiler.setProgressCallback([&](int done, int total) {
            package.filesDone.store(done);
            package.filesTotal.store(total);
        });
        if (compiler.compile()) {
            package.succeeded.store(true);
        } else {
            package.failed.store(true);
        }
    } catch (const std::exception& e) {
        // The message is queued before failed is set, so a caller that sees Failed can still drain
        // the reason from the queue.
        queueMessage(package, logger, Logger::Level::error, e.what());
        package.failed.store(true);
    } catch (...) {
        queueMessage(package, logger, Logger::Level::error, "Unknown error while compiling package");
        package.failed.store(true);
    }
}

int AsyncPackageCompiler::getStatus(const std::string& packageName) const {
    const Package* package = lookUpPackage(packageName);
    if (!package) return Unknown;
    if (package->succeeded.load()) return Succeeded;
    if (package->failed.load()) return Failed;
    return Running;
}

float AsyncPackageCompiler::getProgress(const std::string& packageName) const {
    const Package* package = lookUpPackage(packageName);
    if (!package) return 0.0f;
    const int total = package->filesTotal.load();
    // The total stays zero until a progress report sets it, and dividing by it must be avoided.
    if (total == 0) return 0.0f;
    return static_cast<float>(package->filesDone.load()) / static_cast<float>(total);
}

// Hands out the oldest message and removes it, so callers can loop until false. For a known
// package, false means the queue is empty for now, not that the build is over.
bool AsyncPackageCompiler::pollLogOutput(const std::string& packageName, Logger::Level& level,
                                         std::string& message) {
    Package* package = lookUpPackage(packageName);
    if (!package) return false;
    std::lock_guard lock(package->mutex);
    if (package->logQueue.empty()) return false;
    level = package->logQueue.front().first;
    message = std::move(package->logQueue.front().second);
    package->logQueue.pop_front();
    return true;
}

void AsyncPackageCompiler::release(const std::string& packageName) {
    auto it = packages.find(buildKey(packageName));
    if (it == packages.end()) return;
    // The thread writes to the record, so it has to end before the record is erased; this blocks
    // while a build runs.
    join(*it->second);
    packages.erase(it);
}

void AsyncPackageCompiler::clear() {
    for (auto& [key, package] : packages) join(*package);
    packages.clear();
}

AsyncPackageCompiler::Package* AsyncPackageCompiler::lookUpPackage(const std::string& packageName) const {
    auto it = packages.find(buildKey(packageName));
    return it == packages.end() ? nullptr : it->second.get();
}

void AsyncPackageCompiler::join(Package& package) const {
    if (!package.thread.joinable()) return;
    if (!package.succeeded.load() && !package.failed.load()) {
        log.warn("Package '{}' is still being compiled. Blocking until completion...", package.name);
    }
    package.thread.join();
}

}  // namespace qor
