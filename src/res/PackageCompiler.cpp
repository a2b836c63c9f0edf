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

// The whole record: the name with a 2-byte length, the reserved byte, the compressed flag,
// the stored size and the stored bytes. A name too long for the format throws the stream's
// list-size error.
std::vector<char> encodeRecord(const std::string& name, bool compressed, const std::vector<char>& stored) {
    DataStream head;
    head.setIndexSize(2);
    head << name << std::uint8_t{0} << static_cast<std::uint8_t>(compressed ? 1 : 0)
         << static_cast<std::uint32_t>(stored.size());
    std::vector<char> record;
    head.exportToVector(record);
    record.insert(record.end(), stored.begin(), stored.end());
    return record;
}

// Gathers records into large blocks, so that the file sees a few large writes instead of one
// per entry.
class BlockWriter {
public:
    explicit BlockWriter(TemporaryFile& file) : file(file) { block.reserve(blockSize); }

    // The package's size with what is still gathered.
    std::uint64_t size() const { return file.getSize() + block.size(); }
    bool append(const std::vector<char>& bytes) {
        block.insert(block.end(), bytes.begin(), bytes.end());
        return block.size() < blockSize || flush();
    }
    bool flush() {
        const bool written = file.write(block.data(), block.size());
        block.clear();
        // The disk catches up while the workers still compress.
        if (++blocksWritten % blocksPerWriteBack == 0) file.startWriteBack();
        return written;
    }

private:
    static constexpr std::size_t blockSize = 1 << 20;
    static constexpr std::size_t blocksPerWriteBack = 4;
    std::size_t blocksWritten = 0;
    TemporaryFile& file;
    std::vector<char> block;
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

unsigned PackageCompiler::workerThreads() const {
    if (threadCount > 0) return threadCount;
    return std::max(1u, std::thread::hardware_concurrency());
}

bool PackageCompiler::readSourceFile(const std::string& name, std::vector<char>& bytes,
                                     PreparedEntry& entry) const {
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
    bytes.assign(static_cast<std::size_t>(size), '\0');
    // A file that shrinks while it is read fails rather than leaving a truncated entry.
    if (file.read(0, bytes.data(), bytes.size()) != bytes.size()) {
        entry.failure = fmt::format("Failed to read file '{}' completely", name);
        return false;
    }
    entry.failed = false;
    return true;
}

// Each thread keeps one deflate state (about 270 KB) for the entries it prepares, freed when
// the thread ends; the workers end with their build. The record and its report are made here
// too, so that the thread writing the package only appends them in order.
void PackageCompiler::prepareEntry(const std::string& name, PreparedEntry& entry) const {
    thread_local EntryDeflater deflater(compressionLevel);
    std::vector<char> bytes;
    if (!readSourceFile(name, bytes, entry)) return;
    const std::uint64_t uncompressedSize = bytes.size();
    const bool compressed = uncompressedSize >= minCompressedSize && deflater.deflate(bytes);
    entry.record = encodeRecord(name, compressed, bytes);
    entry.added = fmt::format("Added file '{}' ({} to {})", name, getByteSizeString(uncompressedSize),
                              getByteSizeString(bytes.size()));
}

bool PackageCompiler::reportWriteFailure(const TemporaryFile& file) {
    log(Logger::Level::error,
        fmt::format("Failed to write package file '{}': {}", packageFile, file.getFailure()));
    return false;
}

// Writes the records in list order; false when the build fails.
bool PackageCompiler::writeEntries(TemporaryFile& file, std::array<std::uint32_t, 256>& index,
                                   std::uint32_t& added) {
    BlockWriter writer(file);
    const Logger::Level failureLevel = permissive ? Logger::Level::warning : Logger::Level::error;
    const int total = static_cast<int>(sourceFiles.size());
    EntryPipeline pipeline(sourceFiles.size(), workerThreads(), [this](std::size_t i, PreparedEntry& entry) {
        prepareEntry(sourceFiles[i], entry);
    });
    for (int i = 0; i < total; ++i) {
        const std::string& name = sourceFiles[static_cast<std::size_t>(i)];
        progressCallback(i, total);
        PreparedEntry entry = pipeline.take();
        if (entry.failed) {
            log(failureLevel, entry.failure);
            if (permissive) continue;
            return false;
        }
        if (writer.size() + entry.record.size() > maxEntrySize) {
            // Entry offsets must fit the 32-bit hint index.
            log(Logger::Level::error, fmt::format("Package file '{}' would exceed the maximum size ({})",
                                                  packageFile, getByteSizeString(maxEntrySize)));
            return false;
        }
        std::uint32_t& bucket = index[PackageFormat::nameHint(name)];
        if (bucket == 0) bucket = static_cast<std::uint32_t>(writer.size());
        if (!writer.append(entry.record)) return reportWriteFailure(file);
        log(Logger::Level::info, std::move(entry.added));
        ++added;
    }
    return writer.flush() || reportWriteFailure(file);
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
