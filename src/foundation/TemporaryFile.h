#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file written beside its target and renamed over it only when it is complete and
// on disk, so the target always holds either its old or its new content, whole.
// It is named "<target>.tmp-<pid>-<n>" and removed again unless it was committed.
// Creating one first removes the target's temporaries whose process no longer runs.
// A symbolic link as target is kept: the file it points to is replaced.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return descriptor >= 0; }
    const std::string& getPath() const { return path; }
    // The size written so far.
    std::uint64_t getSize() const { return end; }
    // The system's reason for the first failure; empty while nothing failed.
    const std::string& getFailure() const { return failure; }

    // Appends the bytes; false once anything failed.
    bool write(const void* bytes, std::size_t size);
    // Writes the bytes at an offset (beyond the end leaves a zero-filled gap).
    bool writeAt(std::uint64_t offset, const void* bytes, std::size_t size);
    // Starts writing what was written so far to disk without waiting for it, so that the
    // flush of commit() has less left to wait for.
    void startWriteBack();
    // Flushes the file to disk, closes it and renames it over the target.
    bool commit();

    // Removes the target's "<target>.tmp-<pid>-<n>" files whose process no longer runs.
    static void removeStale(const std::string& target);

private:
    bool fail();
    void closeDescriptor();

    std::string target;
    std::string path;
    int descriptor = -1;
    std::uint64_t end = 0;
    bool committed = false;
    std::string failure;
};
