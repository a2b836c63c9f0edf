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

// Most record headers fit this, so one read brings the whole header.
constexpr std::size_t headerReadSize = 256;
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
    return true;
}

void Package::close() {
    entryCount = 0;
    currentEntryOffset = 0;
    headerOffset = 0;
    selectedName.clear();
    content.clear();
    contentLoaded = false;
    file.close();
    digest.clear();
}

bool Package::readRecordHeader(std::uint64_t offset, RecordHeader& header) const {
    std::array<char, headerReadSize> head;
    const std::size_t got = file.read(offset, head.data(), head.size());
    if (got < 2) return false;
    const std::size_t total = headerFixedSize + take<std::uint16_t>(head.data());
    const char* bytes = head.data();
    std::string longHeader;
    if (total > got) {
        // A name longer than the first read: read the whole header again, or run past the end.
        if (got < head.size()) return false;
        longHeader.resize(total);
        if (file.read(offset, longHeader.data(), total) != total) return false;
        bytes = longHeader.data();
    }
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
        if (matches) return static_cast<std::uint32_t>(position);
        if (PackageFormat::nameHint(header.name) != hint) return 0;
        position = header.dataOffset + header.storedSize;
        if (position >= file.getSize()) return 0;
    }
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
    // Bytes that a file shrunk since opening no longer holds stay zero.
    content.assign(header->storedSize, '\0');
    file.read(header->dataOffset, content.data(), content.size());
    return header->compressed == 0 || inflater.inflate(content);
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
