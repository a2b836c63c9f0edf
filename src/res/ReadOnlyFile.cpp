#include "res/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace res {

// Non-blocking, so that a named pipe given as a package fails at once instead of waiting for a
// writer; reads of a regular file ignore the flag.
bool ReadOnlyFile::open(const std::string& path) {
    close();
    platform::UniqueFd opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!opened.valid() || ::fstat(opened.get(), &status) != 0) {
        openError = std::generic_category().message(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        openError = "not a regular file";
        return false;
    }
    openError.clear();
    descriptor = std::move(opened);
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

void ReadOnlyFile::close() {
    descriptor.reset();
    size = 0;
}

std::size_t ReadOnlyFile::read(std::uint64_t offset, void* target, std::size_t count) const {
    if (!isOpen() || offset >= size) return 0;
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, size - offset));
    auto* into = static_cast<char*>(target);
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t got =
            ::pread(descriptor.get(), into + done, wanted - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace res
