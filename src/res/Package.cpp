#include "res/Package.h"

#include <blake2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <stdexcept>

#include "foundation/Utilities.h"
#include "res/PackageFormat.h"

namespace res {

using detail::PackageFormat;

const std::vector<char> Package::returnEmpty;

namespace {

// In a package of small records one read brings this much: a record header with the records
// that follow it in its bucket, often with the bytes of the one looked for. A system call
// costs about as much as copying a few tens of kilobytes.
constexpr std::size_t smallRecordsReadAhead = 32 * 1024;
// Records at most this large on average count as small.
constexpr std::uint64_t smallRecordSize = 16 * 1024;
// Among large records a read ahead would mostly copy bytes that the walk skips: a read brings
// one record header (most names fit).
constexpr std::size_t largeRecordsReadAhead = 512;
// A window grown beyond this for one large entry is given back after it.
constexpr std::size_t keptWindowSize = 1024 * 1024;
// Name length prefix, reserved byte, compressed flag, stored size.
constexpr std::size_t headerFixedSize = 2 + 1 + 1 + 4;

template <typename T>
T take(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}

}  // namespace

Package::Package() = default;

Package::~Package() { close(); }

bool Package::openFile(const std::string& path) {
    close();
    openFailure.clear();
    if (!file.open(path)) {
        openFailure = file.getOpenError();
        return false;
    }
    if (file.getSize() < PackageFormat::headerSize) {
        openFailure = "shorter than a package header (" + std::to_string(file.getSize()) + " of " +
                      std::to_string(PackageFormat::headerSize) + " bytes)";
    } else if (!readHeader()) {
        openFailure = "not a package file";
    }
    if (openFailure.empty()) return true;
    close();
    return false;
}

bool Package::readHeader() {
    std::array<char, PackageFormat::headerSize> header{};
    if (file.read(0, header.data(), header.size()) != header.size()) return false;
    if (!std::equal(PackageFormat::headerMagic.begin(), PackageFormat::headerMagic.end(), header.begin()))
        return false;
    const char* at = header.data() + PackageFormat::headerMagic.size();
    entryCount = take<std::uint32_t>(at);
    hintIndex.assign(256, 0);
    for (auto& offset : hintIndex) offset = take<std::uint32_t>(at += 4);
    // The count only steers how much a read brings; a wrong one costs speed, nothing else.
    const std::uint64_t recordBytes = file.getSize() - PackageFormat::headerSize;
    const bool smallRecords = entryCount > 0 && recordBytes / entryCount <= smallRecordSize;
    readAhead = smallRecords ? smallRecordsReadAhead : largeRecordsReadAhead;
    return true;
}

void Package::close() {
    dropWindow();
    entryCount = 0;
    currentEntryOffset = 0;
    headerOffset = 0;
    selectedName.clear();
    content.clear();
    contentLoaded = false;
    file.close();
    digest.clear();
}

bool Package::inWindow(std::uint64_t offset, std::size_t count) const {
    return offset >= windowOffset && count <= windowSize && offset - windowOffset <= windowSize - count;
}

const char* Package::bytesAt(std::uint64_t offset, std::size_t count) const {
    if (inWindow(offset, count)) return window.data() + (offset - windowOffset);
    const std::size_t wanted = std::max(count, readAhead);
    if (window.size() < wanted) {
        window.clear();
        window.resize(wanted);
    }
    windowOffset = offset;
    windowSize = file.read(offset, window.data(), wanted);
    return windowSize >= count ? window.data() : nullptr;
}

void Package::dropWindow() const {
    window = std::vector<char>();
    windowOffset = 0;
    windowSize = 0;
}

bool Package::readRecordHeader(std::uint64_t offset, RecordHeader& header) const {
    const char* bytes = bytesAt(offset, 2);
    if (!bytes) return false;
    const std::size_t total = headerFixedSize + take<std::uint16_t>(bytes);
    bytes = bytesAt(offset, total);
    if (!bytes) return false;
    const char* tail = bytes + total - 6;
    header.name.assign(bytes + 2, total - headerFixedSize);
    header.reserved = static_cast<std::uint8_t>(tail[0]);
    header.compressed = static_cast<std::uint8_t>(tail[1]);
    header.storedSize = take<std::uint32_t>(tail + 2);
    header.dataOffset = offset + total;
    return true;
}

void Package::clearSelection() {
    selectedName.clear();
    content.clear();
    contentLoaded = false;
}

void Package::selectRecord(std::uint32_t offset, RecordHeader header) {
    selectedName = header.name;
    reservedByte = header.reserved;
    currentHeader = std::move(header);
    headerOffset = offset;
}

bool Package::selectAt(std::uint32_t offset) {
    clearSelection();
    currentEntryOffset = offset;
    if (offset == 0 || !isOpen()) return false;
    RecordHeader header;
    if (!readRecordHeader(offset, header)) return false;
    selectRecord(offset, std::move(header));
    return true;
}

bool Package::select(const std::string& name) {
    clearSelection();
    RecordHeader header;
    currentEntryOffset = locate(name, header);
    if (currentEntryOffset == 0) return false;
    selectRecord(currentEntryOffset, std::move(header));
    return true;
}

bool Package::select(std::uint32_t entryOffset) { return selectAt(entryOffset); }

void Package::deselect() { clearSelection(); }

bool Package::hasContent(const std::string& name) const { return findContent(name) != 0; }

std::uint32_t Package::findContent(const std::string& name) const {
    RecordHeader header;
    return locate(name, header);
}

std::uint32_t Package::locate(const std::string& name, RecordHeader& header) const {
    if (!isOpen() || name.empty()) return 0;
    const bool exact = !extractFileExtension(name).empty();
    const std::string stem = PackageFormat::fileNameToHashable(name);
    const std::uint8_t hint = PackageFormat::nameHint(name);
    const std::uint32_t start = hintIndex[hint];
    if (start == 0) return 0;
    for (std::uint64_t position = start;;) {
        if (!readRecordHeader(position, header)) return 0;
        const bool matches =
            exact ? header.name == name : PackageFormat::fileNameToHashable(header.name) == stem;
        // An entry whose bytes run past the end of the file cannot be read: it is not there.
        if (matches) return isWhole(header) ? static_cast<std::uint32_t>(position) : 0;
        if (PackageFormat::nameHint(header.name) != hint) return 0;
        position = header.dataOffset + header.storedSize;
        if (position >= file.getSize()) return 0;
    }
}

bool Package::isWhole(const RecordHeader& header) const {
    return header.dataOffset <= file.getSize() && header.storedSize <= file.getSize() - header.dataOffset;
}

std::uint32_t Package::countCutOffEntries() const {
    if (!isOpen()) return 0;
    std::vector<WalkedRecord> records;
    const bool cut = !walkWholeRecords(records);
    const std::uint64_t readable = isIndexConsistent(records) ? records.size() : countFoundByName(records);
    if (readable < entryCount) return static_cast<std::uint32_t>(entryCount - readable);
    // As many whole records as the header counts, or more, yet one runs past the end.
    return cut ? 1 : 0;
}

// The whole records from the first on; false when the walk ends in a record that runs past the
// end of the file.
bool Package::walkWholeRecords(std::vector<WalkedRecord>& records) const {
    const std::uint64_t size = file.getSize();
    RecordHeader header;
    for (std::uint64_t position = PackageFormat::headerSize; position < size;) {
        if (position > UINT32_MAX || !readRecordHeader(position, header) || !isWhole(header)) return false;
        records.push_back({static_cast<std::uint32_t>(position), PackageFormat::nameHint(header.name)});
        position = header.dataOffset + header.storedSize;
    }
    return true;
}

// Whether the index leads a look-up of each record's name to a whole record: each name hint's
// records stand together, and the hint's offset is the first of them (0 for a hint without
// records), so that the look-up meets the record, or one of the same name before it.
bool Package::isIndexConsistent(const std::vector<WalkedRecord>& records) const {
    std::vector<std::uint32_t> firstOfHint(hintIndex.size(), 0);
    int previousHint = -1;
    for (const WalkedRecord& record : records) {
        if (record.hint == previousHint) continue;
        if (firstOfHint[record.hint] != 0) return false;
        firstOfHint[record.hint] = record.offset;
        previousHint = record.hint;
    }
    return firstOfHint == hintIndex;
}

std::uint64_t Package::countFoundByName(const std::vector<WalkedRecord>& records) const {
    std::uint64_t found = 0;
    RecordHeader header;
    RecordHeader located;
    for (const WalkedRecord& record : records) {
        readRecordHeader(record.offset, header);
        if (locate(header.name, located) != 0) ++found;
    }
    return found;
}

bool Package::firstContent() { return selectAt(PackageFormat::headerSize); }

bool Package::nextContent() {
    if (!isOpen() || currentEntryOffset == 0) return false;
    RecordHeader header;
    const bool good = readRecordHeader(currentEntryOffset, header);
    const std::uint64_t next = header.dataOffset + header.storedSize;
    if (!good || next >= file.getSize() || next > UINT32_MAX) {
        clearSelection();
        return false;
    }
    return selectAt(static_cast<std::uint32_t>(next));
}

std::string Package::getContentId() const { return isSelected() ? selectedName : std::string(); }

const std::vector<char>& Package::getContentData() const {
    if (!isSelected()) return returnEmpty;
    readData();
    return content;
}

std::uint32_t Package::getContentSize() const { return static_cast<std::uint32_t>(getContentData().size()); }

std::vector<char>& Package::acquireContent() {
    if (isSelected()) readData();
    contentLoaded = false;
    return content;
}

bool Package::readData() const {
    if (contentLoaded) return true;
    contentLoaded = true;
    try {
        if (loadSelectedEntry()) return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    content.clear();
    return false;
}

bool Package::loadSelectedEntry() const {
    if (currentEntryOffset == 0) return false;
    RecordHeader read;
    const RecordHeader* header = &currentHeader;
    if (headerOffset != currentEntryOffset) {
        if (!readRecordHeader(currentEntryOffset, read)) return false;
        header = &read;
    }
    // A stored size beyond the end of the file is damage; never allocate for it.
    if (header->storedSize > file.getSize() - header->dataOffset) return false;
    const std::size_t size = header->storedSize;
    if (header->compressed == 0) {
        // Bytes that a file shrunk since opening no longer holds stay zero.
        content.assign(size, '\0');
        if (size > 0 && inWindow(header->dataOffset, size))
            std::memcpy(content.data(), bytesAt(header->dataOffset, size), size);
        else
            file.read(header->dataOffset, content.data(), size);
        return true;
    }
    const char* stored = bytesAt(header->dataOffset, size);
    bool inflated = false;
    if (stored) {
        inflated = inflater.inflate(stored, size, content);
    } else {
        // A file shrunk since opening: the stream ends early and fails to inflate.
        std::vector<char> shortened(size, '\0');
        std::memcpy(shortened.data(), window.data(), windowSize);
        inflated = inflater.inflate(shortened.data(), size, content);
    }
    if (window.size() > keptWindowSize) dropWindow();
    return inflated;
}

const std::vector<char>& Package::getHash() const {
    if (digest.empty() && isOpen()) updateHash();
    return digest;
}

bool Package::updateHash() const {
    constexpr std::uint64_t blockSize = 65536;
    blake2s_state state;
    if (blake2s_init(&state, BLAKE2S_OUTBYTES) != 0) return false;
    std::vector<char> buffer(blockSize);
    const std::uint64_t size = file.getSize();
    for (std::uint64_t done = 0; done < size;) {
        const auto chunk = static_cast<std::size_t>(std::min(blockSize, size - done));
        if (file.read(done, buffer.data(), chunk) != chunk) return false;
        blake2s_update(&state, reinterpret_cast<const std::uint8_t*>(buffer.data()), chunk);
        done += chunk;
    }
    std::vector<char> result(BLAKE2S_OUTBYTES);
    if (blake2s_final(&state, reinterpret_cast<std::uint8_t*>(result.data()), result.size()) != 0)
        return false;
    digest = std::move(result);
    return true;
}

}  // namespace res
