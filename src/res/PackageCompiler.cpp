#include "res/PackageCompiler.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <thread>

#include "foundation/DataStream.h"
#include "foundation/TemporaryFile.h"
#include "foundation/Utilities.h"
#include "res/EntryDeflater.h"
#include "res/PackageFormat.h"
#include "res/ReadOnlyFile.h"

namespace res {

using detail::PackageFormat;

namespace {

constexpr std::uint64_t maxEntrySize = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t minCompressedSize = 100;
constexpr int compressionLevel = 8;

template <typename T>
void append(std::vector<char>& bytes, T value) {
    const auto* begin = reinterpret_cast<const char*>(&value);
    bytes.insert(bytes.end(), begin, begin + sizeof(T));
}

std::vector<char> encodeHeader(std::uint32_t count, const std::array<std::uint32_t, 256>& index) {
    std::vector<char> header(PackageFormat::headerMagic.begin(), PackageFormat::headerMagic.end());
    append(header, count);
    for (std::uint32_t offset : index) append(header, offset);
    return header;
}

// The record before the stored bytes: the name with a 2-byte length, the reserved
// byte, the compressed flag and the stored size. A name too long for the format throws
// the stream's list-size error.
std::vector<char> encodeRecordHead(const std::string& name, const PreparedEntry& entry) {
    DataStream head;
    head.setIndexSize(2);
    head << name << std::uint8_t{0} << static_cast<std::uint8_t>(entry.compressed ? 1 : 0)
         << static_cast<std::uint32_t>(entry.bytes.size());
    std::vector<char> bytes;
    head.exportToVector(bytes);
    return bytes;
}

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

unsigned PackageCompiler::workerThreads() const {
    if (threadCount > 0) return threadCount;
    return std::max(1u, std::thread::hardware_concurrency());
}

bool PackageCompiler::readSourceFile(const std::string& name, PreparedEntry& entry) const {
    // Only regular files are read: a folder opens with a meaningless size, a named pipe
    // would block the build until some writer appeared.
    ReadOnlyFile file;
    entry.failed = true;
    if (!file.open(sourcePath + "/" + name)) {
        entry.failure = fmt::format("Failed to open file '{}' for reading", name);
        return false;
    }
    const std::uint64_t size = file.getSize();
    if (size > maxEntrySize) {
        entry.failure = fmt::format("File '{}' ({}) exceeds maximum size ({})", name, getByteSizeString(size),
                                    getByteSizeString(maxEntrySize));
        return false;
    }
    entry.bytes.assign(static_cast<std::size_t>(size), '\0');
    // A file that shrinks while it is read fails rather than leaving a truncated entry.
    if (file.read(0, entry.bytes.data(), entry.bytes.size()) != entry.bytes.size()) {
        entry.failure = fmt::format("Failed to read file '{}' completely", name);
        entry.bytes.clear();
        return false;
    }
    entry.failed = false;
    return true;
}

// Each thread keeps one deflate state (about 270 KB) for the entries it prepares, freed when
// the thread ends; the workers end with their build.
void PackageCompiler::prepareEntry(const std::string& name, PreparedEntry& entry) const {
    thread_local EntryDeflater deflater(compressionLevel);
    if (!readSourceFile(name, entry)) return;
    entry.uncompressedSize = entry.bytes.size();
    entry.compressed = entry.uncompressedSize >= minCompressedSize && deflater.deflate(entry.bytes);
}

bool PackageCompiler::reportWriteFailure(const TemporaryFile& file) {
    log(Logger::Level::error,
        fmt::format("Failed to write package file '{}': {}", packageFile, file.getFailure()));
    return false;
}

// Writes the records in list order; false when the build fails.
bool PackageCompiler::writeEntries(TemporaryFile& file, std::array<std::uint32_t, 256>& index,
                                   std::uint32_t& added) {
    const Logger::Level failureLevel = permissive ? Logger::Level::warning : Logger::Level::error;
    const int total = static_cast<int>(sourceFiles.size());
    EntryPipeline pipeline(sourceFiles.size(), workerThreads(), [this](std::size_t i, PreparedEntry& entry) {
        prepareEntry(sourceFiles[i], entry);
    });
    for (int i = 0; i < total; ++i) {
        const std::string& name = sourceFiles[static_cast<std::size_t>(i)];
        progressCallback(i, total);
        const PreparedEntry entry = pipeline.take();
        if (entry.failed) {
            log(failureLevel, entry.failure);
            if (permissive) continue;
            return false;
        }
        const std::vector<char> head = encodeRecordHead(name, entry);
        if (file.getSize() + head.size() + entry.bytes.size() > maxEntrySize) {
            // Entry offsets must fit the 32-bit hint index.
            log(Logger::Level::error, fmt::format("Package file '{}' would exceed the maximum size ({})",
                                                  packageFile, getByteSizeString(maxEntrySize)));
            return false;
        }
        std::uint32_t& bucket = index[PackageFormat::nameHint(name)];
        if (bucket == 0) bucket = static_cast<std::uint32_t>(file.getSize());
        if (!file.write(head.data(), head.size()) || !file.write(entry.bytes.data(), entry.bytes.size()))
            return reportWriteFailure(file);
        log(Logger::Level::info,
            fmt::format("Added file '{}' ({} to {})", name, getByteSizeString(entry.uncompressedSize),
                        getByteSizeString(entry.bytes.size())));
        ++added;
    }
    return true;
}

bool PackageCompiler::compile() {
    log(Logger::Level::info, fmt::format("Compiling package from source path '{}'", sourcePath));
    std::sort(sourceFiles.begin(), sourceFiles.end(), hashCompare);

    TemporaryFile file(packageFile);
    if (!file.isOpen()) {
        log(Logger::Level::error, fmt::format("Failed to open package file '{}' for writing", packageFile));
        return false;
    }
    std::array<std::uint32_t, 256> index{};
    std::uint32_t added = 0;
    const std::vector<char> placeholder = encodeHeader(0, index);
    if (!file.write(placeholder.data(), placeholder.size())) return reportWriteFailure(file);
    if (!writeEntries(file, index, added)) return false;
    const std::vector<char> header = encodeHeader(added, index);
    // Only a complete package that reached the disk replaces the target.
    if (!file.writeAt(0, header.data(), header.size()) || !file.commit()) return reportWriteFailure(file);
    log(Logger::Level::info, fmt::format("Done! Wrote package file to '{}'.", packageFile));
    return true;
}

}  // namespace res
