#include "res/PackageCompiler.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>

#include "foundation/DataStream.h"
#include "foundation/Utilities.h"
#include "foundation/Zlib.h"
#include "res/PackageFormat.h"

namespace res {

using detail::PackageFormat;

namespace {

constexpr std::uint64_t maxEntrySize = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t minCompressedSize = 100;
constexpr int compressionLevel = 8;

// A file beside the target that is removed again unless it was renamed over the target.
class TemporaryPackageFile {
public:
    explicit TemporaryPackageFile(const std::string& target) {
        static std::atomic<unsigned> counter{0};
        path = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    }
    ~TemporaryPackageFile() {
        if (!committed) deleteFile(path);
    }
    TemporaryPackageFile(const TemporaryPackageFile&) = delete;
    TemporaryPackageFile& operator=(const TemporaryPackageFile&) = delete;

    bool commit(const std::string& target) {
        std::error_code error;
        std::filesystem::rename(path, target, error);
        committed = !error;
        return committed;
    }

    std::string path;

private:
    bool committed = false;
};

}  // namespace

bool hashCompare(std::string a, std::string b) {
    const std::uint8_t hintA = PackageFormat::nameHint(a);
    const std::uint8_t hintB = PackageFormat::nameHint(b);
    if (hintA != hintB) return hintA < hintB;
    return PackageFormat::nameHash(a) < PackageFormat::nameHash(b);
}

PackageCompiler::PackageCompiler()
    : progressCallback([](int, int) {}), logCallback([this](Logger::Level level, const std::string& message) {
          if (level <= Logger::Level::critical) logger.log(level, message);
      }) {}

PackageCompiler::~PackageCompiler() = default;

void PackageCompiler::log(Logger::Level level, std::string message) {
    logCallback(level, std::move(message));
}

bool PackageCompiler::readSourceFile(const std::string& name, Logger::Level failureLevel,
                                     std::vector<char>& bytes) {
    const std::string path = sourcePath + "/" + name;
    // Only regular files are read: a folder opens with a meaningless size, a named pipe
    // would block the build until some writer appeared.
    std::ifstream file;
    if (isRegularFile(path)) file.open(path, std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (!file || size < 0) {
        log(failureLevel, fmt::format("Failed to open file '{}' for reading", name));
        return false;
    }
    if (static_cast<std::uint64_t>(size) > maxEntrySize) {
        log(failureLevel, fmt::format("File '{}' ({}) exceeds maximum size ({})", name,
                                      getByteSizeString(static_cast<std::uint64_t>(size)),
                                      getByteSizeString(maxEntrySize)));
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size), '\0');
    // A file that shrinks while it is read fails rather than leaving a truncated entry.
    if (size > 0 && !file.read(bytes.data(), size)) {
        log(failureLevel, fmt::format("Failed to read file '{}' completely", name));
        return false;
    }
    return true;
}

bool PackageCompiler::compile() {
    const Logger::Level failureLevel = permissive ? Logger::Level::warning : Logger::Level::error;
    log(Logger::Level::info, fmt::format("Compiling package from source path '{}'", sourcePath));
    std::sort(sourceFiles.begin(), sourceFiles.end(), hashCompare);

    TemporaryPackageFile temporary(packageFile);
    DataStream stream;
    stream.setIndexSize(2);
    if (!stream.openOutFile(temporary.path, true)) {
        log(Logger::Level::error, fmt::format("Failed to open package file '{}' for writing", packageFile));
        return false;
    }
    stream.addData(PackageFormat::headerMagic.data(), PackageFormat::headerMagic.size());
    stream << std::uint32_t{0};
    const std::vector<char> placeholderIndex(256 * sizeof(std::uint32_t), '\0');
    stream.addData(placeholderIndex.data(), placeholderIndex.size());

    std::array<std::uint32_t, 256> index{};
    std::uint32_t added = 0;
    const int total = static_cast<int>(sourceFiles.size());
    for (int i = 0; i < total; ++i) {
        const std::string& name = sourceFiles[static_cast<std::size_t>(i)];
        progressCallback(i, total);
        std::vector<char> bytes;
        if (!readSourceFile(name, failureLevel, bytes)) {
            if (permissive) continue;
            stream.close();
            return false;
        }
        const std::uint64_t uncompressedSize = bytes.size();
        const bool compressed =
            uncompressedSize >= minCompressedSize && zu::compress(bytes, compressionLevel);
        const std::uint64_t recordEnd = stream.tell() + 8 + name.size() + bytes.size();
        if (recordEnd > maxEntrySize) {
            // Entry offsets must fit the 32-bit hint index.
            log(Logger::Level::error, fmt::format("Package file '{}' would exceed the maximum size ({})",
                                                  packageFile, getByteSizeString(maxEntrySize)));
            stream.close();
            return false;
        }
        std::uint32_t& bucket = index[PackageFormat::nameHint(name)];
        if (bucket == 0) bucket = static_cast<std::uint32_t>(stream.tell());
        stream << name << std::uint8_t{0} << static_cast<std::uint8_t>(compressed ? 1 : 0)
               << static_cast<std::uint32_t>(bytes.size());
        stream.addData(bytes.data(), bytes.size());
        log(Logger::Level::info,
            fmt::format("Added file '{}' ({} to {})", name, getByteSizeString(uncompressedSize),
                        getByteSizeString(bytes.size())));
        ++added;
    }

    const std::uint64_t packageSize = stream.tell();
    stream.seek(4);
    stream << added;
    stream.seek(8);
    for (std::uint32_t offset : index) stream << offset;
    stream.close();
    // A full disk shows as a short file; only a complete package replaces the target.
    std::error_code error;
    if (std::filesystem::file_size(temporary.path, error) != packageSize || error) {
        log(Logger::Level::error, fmt::format("Failed to write package file '{}'", packageFile));
        return false;
    }
    if (!temporary.commit(packageFile)) {
        log(Logger::Level::error, fmt::format("Failed to replace package file '{}'", packageFile));
        return false;
    }
    log(Logger::Level::info, fmt::format("Done! Wrote package file to '{}'.", packageFile));
    return true;
}

}  // namespace res
