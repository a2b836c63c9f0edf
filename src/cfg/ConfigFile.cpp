/*
 * Reads a whole regular file into memory under a size limit. The file is opened first and then
 * examined through its descriptor, so the checks and the reads concern the same file even if the
 * path is replaced meanwhile. System failures become an Error that names the path and the reason.
 */
#include "cfg/ConfigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "foundation/Error.h"
#include "platform/UniqueFd.h"

namespace cfg {

namespace {

[[noreturn]] void fail(const char* action, const std::string& path, const std::string& reason) {
    throw Error(std::string("Failed to ") + action + " " + path + ": " + reason);
}

std::string systemReason(int code) { return std::generic_category().message(code); }

[[noreturn]] void failTooLarge(const std::string& path, std::size_t maxSize, const std::string& size) {
    fail("read", path, "larger than " + std::to_string(maxSize) + " bytes" + size);
}

// Non-blocking, so that a named pipe cannot stall the open; it is refused just after. A file
// past the limit is refused before any of it is read.
platform::UniqueFd openRegularFile(const std::string& path, std::size_t maxSize) {
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) fail("open", path, systemReason(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail("open", path, systemReason(errno));
    // A read-only open succeeds on a folder, so it is refused here with the system's own text.
    if (S_ISDIR(info.st_mode)) fail("open", path, systemReason(EISDIR));
    if (!S_ISREG(info.st_mode)) fail("open", path, "not a regular file");
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxSize) failTooLarge(path, maxSize, " (" + std::to_string(size) + " bytes)");
    return fd;
}

}  // namespace

std::string readConfigFile(const std::string& path, std::size_t maxSize) {
    const platform::UniqueFd fd = openRegularFile(path, maxSize);
    std::string content;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
        if (got == 0) return content;
        if (got < 0) {
            // A signal interrupted the read before any data arrived; nothing is lost by trying
            // again.
            if (errno == EINTR) continue;
            fail("read", path, systemReason(errno));
        }
        // The file may have grown since its size was checked. Subtracting cannot wrap, because
        // content never exceeds maxSize, while a sum could overflow with the default limit.
        if (static_cast<std::size_t>(got) > maxSize - content.size()) failTooLarge(path, maxSize, "");
        content.append(chunk, static_cast<std::size_t>(got));
    }
}

}  // namespace cfg
