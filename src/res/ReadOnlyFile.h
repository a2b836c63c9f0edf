#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/UniqueFd.h"

namespace res {

// A file opened read-only for reads at given offsets: each read is one system call
// that moves no shared position, and the size is the one the file had when it was opened.
class ReadOnlyFile {
public:
    // Opens an existing regular file; false (and closed) otherwise, with the reason in
    // getOpenError.
    bool open(const std::string& path);
    // Why the last open failed (the system's text, or "not a regular file"); empty after a success.
    const std::string& getOpenError() const { return openError; }
    void close();
    bool isOpen() const { return descriptor.valid(); }
    std::uint64_t getSize() const { return size; }
    // Reads up to count bytes at offset, never past the size taken at opening; the bytes read,
    // fewer at the end of the file or on a read error.
    std::size_t read(std::uint64_t offset, void* target, std::size_t count) const;

private:
    platform::UniqueFd descriptor;
    std::uint64_t size = 0;
    std::string openError;
};

}  // namespace res
