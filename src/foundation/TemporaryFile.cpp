/*
 * Replaces a file in one step by writing a temporary beside it and renaming that over the target.
 * The constructor resolves links, clears leftovers and creates the temporary; writes go to it by
 * offset, and commit() flushes, closes and renames. The first failure is stored, after which
 * writes and commits return false, so a caller may check just the result of commit(). Without a
 * successful commit the destructor deletes the temporary.
 */
#include "foundation/TemporaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

namespace stdfs = std::filesystem;

namespace {

const std::string temporaryMarker = ".tmp-";

// A rename onto a link would replace the link itself, so the file behind it becomes the target.
std::string resolveLink(const std::string& target) {
    std::error_code error;
    if (!stdfs::is_symlink(stdfs::symlink_status(target, error))) return target;
    const stdfs::path resolved = stdfs::weakly_canonical(target, error);
    return error ? target : resolved.string();
}

// The process id of a name "<pid>-<n>", or 0 when the name is not of that form.
pid_t ownerOf(const std::string& suffix) {
    const std::size_t dash = suffix.find('-');
    // At most nine digits keep the id within pid_t: 1234-0 gives 1234, while 1234- gives 0.
    if (dash == 0 || dash == std::string::npos || dash + 1 == suffix.size() || dash > 9) return 0;
    const auto digitsOnly = [](const std::string& text) {
        return text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digitsOnly(suffix.substr(0, dash)) || !digitsOnly(suffix.substr(dash + 1))) return 0;
    return static_cast<pid_t>(std::stol(suffix.substr(0, dash)));
}

// Signal 0 only probes; an error other than ESRCH, such as EPERM, still means the process exists.
bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

TemporaryFile::TemporaryFile(const std::string& targetPath) : target(resolveLink(targetPath)) {
    static std::atomic<unsigned> counter{0};
    // Folders, devices and pipes are never replaced by a file.
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        failure = "Not a regular file";
        return;
    }
    removeStale(target);
    // A name left behind by an earlier process of the same id is skipped.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        path = target + temporaryMarker + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL refuses a name that exists, so a file of another owner is not opened; EEXIST
        // alone is worth another number.
        descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) {
        // An empty path keeps the destructor from unlinking a file this object did not create.
        path.clear();
        fail();
        return;
    }
    // A replaced file keeps its permissions.
    if (::stat(target.c_str(), &existing) == 0 && ::fchmod(descriptor, existing.st_mode & 07777) != 0) fail();
}

TemporaryFile::~TemporaryFile() {
    closeDescriptor();
    if (!committed && !path.empty()) ::unlink(path.c_str());
}

// Keeps the first reason; call it before anything else can change errno.
bool TemporaryFile::fail() {
    if (failure.empty()) failure = errno != 0 ? std::strerror(errno) : "unknown error";
    return false;
}

void TemporaryFile::closeDescriptor() {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

bool TemporaryFile::write(const void* bytes, std::size_t size) { return writeAt(end, bytes, size); }

bool TemporaryFile::writeAt(std::uint64_t offset, const void* bytes, std::size_t size) {
    if (!isOpen() || !failure.empty()) return false;
    const auto* next = static_cast<const char*>(bytes);
    for (std::size_t left = size; left > 0;) {
        const ssize_t done = ::pwrite(descriptor, next, left, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return fail();
        next += done;
        offset += static_cast<std::uint64_t>(done);
        left -= static_cast<std::size_t>(done);
    }
    // Rewriting earlier bytes leaves the size alone: 8 bytes at offset 0 of 100 keep it at 100.
    end = std::max(end, offset);
    return true;
}

void TemporaryFile::startWriteBack() {
    if (isOpen() && failure.empty()) ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

bool TemporaryFile::commit() {
    if (!isOpen() || !failure.empty()) return false;
    // The data must be on disk before the rename, or a crash could leave the target incomplete.
    if (::fsync(descriptor) != 0) return fail();
    const int closing = descriptor;
    // Cleared first, so the destructor cannot close the descriptor again if close() fails.
    descriptor = -1;
    if (::close(closing) != 0) return fail();
    if (::rename(path.c_str(), target.c_str()) != 0) return fail();
    committed = true;
    return true;
}

void TemporaryFile::removeStale(const std::string& target) {
    const stdfs::path targetPath(target);
    const std::string prefix = targetPath.filename().string() + temporaryMarker;
    const stdfs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : stdfs::path(".");
    std::error_code error;
    for (stdfs::directory_iterator it(folder, error), last; !error && it != last; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const pid_t owner = ownerOf(name.substr(prefix.size()));
        // Kept apart from the loop's error, so one failed removal does not end the scan.
        std::error_code ignored;
        if (owner > 0 && !processRuns(owner) && it->is_regular_file(ignored))
            stdfs::remove(it->path(), ignored);
    }
}
