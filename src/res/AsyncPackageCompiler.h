/*
 * Declares a compiler that owns a record and a thread for each package it builds. compile()
 * creates the record, the query methods look it up by package name, and release() or clear()
 * destroys it after joining the thread.
 */
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/Logger.h"

namespace qor {

// Runs package builds on threads of their own. A build is known by its package file
// (compared as a normalised absolute path) from compile() until release() or clear().
class AsyncPackageCompiler {
public:
    // Unknown is also the answer for a package that has been released.
    enum Status : int { Unknown = 0, Running = 1, Succeeded = 2, Failed = 3 };

    struct Package {
        // The build thread sets one of these two flags as its last step; while both are false the
        // build counts as running.
        std::atomic<bool> succeeded{false};
        std::atomic<bool> failed{false};
        std::atomic<int> filesDone{0};
        std::atomic<int> filesTotal{0};
        // Guarded by mutex, as the build thread adds while the caller takes.
        std::deque<std::pair<Logger::Level, std::string>> logQueue;
        std::string name;
        std::thread thread;
        std::mutex mutex;
    };

    AsyncPackageCompiler();
    virtual ~AsyncPackageCompiler();
    AsyncPackageCompiler(const AsyncPackageCompiler&) = delete;
    AsyncPackageCompiler& operator=(const AsyncPackageCompiler&) = delete;

    bool compile(const std::string& sourcePath, std::vector<std::string> files,
                 const std::string& packageName);
    int getStatus(const std::string& packageName) const;
    float getProgress(const std::string& packageName) const;
    bool pollLogOutput(const std::string& packageName, Logger::Level& level, std::string& message);
    void release(const std::string& packageName);
    void clear();
    // The pointer stays valid until release() or clear() drops the package; it is null for an
    // unknown one.
    Package* lookUpPackage(const std::string& packageName) const;
    void join(Package& package) const;

private:
    static std::string buildKey(const std::string& packageName);
    static void runBuild(Package& package, std::string sourcePath, std::vector<std::string> files,
                         std::string packageName);

    std::map<std::string, std::unique_ptr<Package>> packages;
    // Mutable because join() is const and logs.
    mutable Logger log{"AsyncPackageCompiler"};
};

}  // namespace qor
