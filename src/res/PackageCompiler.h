#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "res/EntryPipeline.h"

class TemporaryFile;

namespace res {

// True when name a is written before name b: by hint, then by hash, both unsigned.
bool hashCompare(std::string a, std::string b);

// Writes one package file from files below a source folder. The files are read and
// compressed on a pool of worker threads and written in package order, so the bytes
// do not depend on the number of threads. The package is written to a temporary file
// beside the target and renamed over it only on success, so a failed build never
// destroys an existing package.
class PackageCompiler {
public:
    using LogCallback = std::function<void(Logger::Level, std::string)>;
    using ProgressCallback = std::function<void(int, int)>;

    PackageCompiler();
    ~PackageCompiler();
    PackageCompiler(const PackageCompiler&) = delete;
    PackageCompiler& operator=(const PackageCompiler&) = delete;

    void setSourceFiles(std::vector<std::string> files) { sourceFiles = std::move(files); }
    const std::vector<std::string>& getSourceFiles() const { return sourceFiles; }
    void setSourcePath(std::string path) { sourcePath = std::move(path); }
    std::string getSourcePath() const { return sourcePath; }
    void setPackageFile(std::string path) { packageFile = std::move(path); }
    std::string getPackageFile() const { return packageFile; }
    void setLogCallback(LogCallback callback) { logCallback = std::move(callback); }
    LogCallback getLogCallback() const { return logCallback; }
    void setProgressCallback(ProgressCallback callback) { progressCallback = std::move(callback); }
    ProgressCallback getProgressCallback() const { return progressCallback; }
    void setPermissive(bool enabled) { permissive = enabled; }
    bool isPermissive() const { return permissive; }
    // Worker threads per build; 0 (the default) is one per processor, 1 works on the calling thread.
    void setThreadCount(unsigned count) { threadCount = count; }
    unsigned getThreadCount() const { return threadCount; }

    void log(Logger::Level level, std::string message);
    bool compile();

private:
    // Reads and compresses one source file; runs on the worker threads.
    void prepareEntry(const std::string& name, PreparedEntry& entry) const;
    // Reads one source file whole; false (with the reason in the entry) when it cannot.
    bool readSourceFile(const std::string& name, std::vector<char>& bytes, PreparedEntry& entry) const;
    bool writeEntries(TemporaryFile& file, std::array<std::uint32_t, 256>& index, std::uint32_t& added);
    unsigned workerThreads() const;
    bool reportWriteFailure(const TemporaryFile& file);

    std::vector<std::string> sourceFiles;
    std::string sourcePath;
    std::string packageFile;
    ProgressCallback progressCallback;
    LogCallback logCallback;
    bool permissive = false;
    unsigned threadCount = 0;
    Logger logger{"PackageCompiler"};
};

}  // namespace res
