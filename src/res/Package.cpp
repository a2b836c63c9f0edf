#include "res/Package.h"

#include <blake2.h>

#include <new>
#include <stdexcept>

#include "foundation/Utilities.h"
#include "res/PackageFormat.h"

namespace res {

using detail::PackageFormat;

const std::vector<char> Package::returnEmpty;

Package::Package() { stream.setIndexSize(2); }

Package::~Package() { close(); }

bool Package::openFile(const std::string& path) {
    close();
    if (!isRegularFile(path) || !stream.openInFile(path)) return false;
    if (!readHeader()) {
        close();
        return false;
    }
    return true;
}

bool Package::readHeader() {
    stream.seek(0);
    std::string magic(PackageFormat::headerMagic.size(), '\0');
    stream.extractData(magic.data(), magic.size());
    if (!stream.isValid() || magic != PackageFormat::headerMagic) return false;
    stream >> entryCount;
    if (!stream.isValid()) return false;
    hintIndex.assign(256, 0);
    for (auto& offset : hintIndex) stream >> offset;
    return stream.isValid();
}

void Package::close() {
    entryCount = 0;
    currentEntryOffset = 0;
    selectedName.clear();
    content.clear();
    contentLoaded = false;
    stream.close();
    digest.clear();
}

bool Package::readRecordHeader(RecordHeader& header) const {
    stream >> header.name >> header.reserved >> header.compressed >> header.storedSize;
    return stream.isValid();
}

void Package::clearSelection() {
    selectedName.clear();
    content.clear();
    contentLoaded = false;
}

bool Package::selectAt(std::uint32_t offset) {
    clearSelection();
    currentEntryOffset = offset;
    if (offset == 0 || !isOpen()) return false;
    stream.seek(offset);
    RecordHeader header;
    if (!readRecordHeader(header)) return false;
    selectedName = std::move(header.name);
    reservedByte = header.reserved;
    return true;
}

bool Package::select(const std::string& name) { return selectAt(findContent(name)); }

bool Package::select(std::uint32_t entryOffset) { return selectAt(entryOffset); }

void Package::deselect() { clearSelection(); }

bool Package::hasContent(const std::string& name) const { return findContent(name) != 0; }

std::uint32_t Package::findContent(const std::string& name) const {
    if (!isOpen() || name.empty()) return 0;
    const bool exact = !extractFileExtension(name).empty();
    const std::string stem = PackageFormat::fileNameToHashable(name);
    const std::uint8_t hint = PackageFormat::nameHint(name);
    const std::uint32_t start = hintIndex[hint];
    if (start == 0) return 0;
    stream.seek(start);
    for (;;) {
        const std::uint64_t position = stream.tell();
        RecordHeader header;
        if (!readRecordHeader(header)) return 0;
        const bool matches =
            exact ? header.name == name : PackageFormat::fileNameToHashable(header.name) == stem;
        if (matches) return static_cast<std::uint32_t>(position);
        if (PackageFormat::nameHint(header.name) != hint) return 0;
        stream.seekOff(header.storedSize);
        if (stream.tell() >= stream.getDataSize()) return 0;
    }
}

bool Package::firstContent() { return selectAt(PackageFormat::headerSize); }

bool Package::nextContent() {
    if (!isOpen() || currentEntryOffset == 0) return false;
    stream.seek(currentEntryOffset);
    RecordHeader header;
    const bool good = readRecordHeader(header);
    stream.seekOff(header.storedSize);
    const std::uint64_t next = stream.tell();
    if (!good || next >= stream.getDataSize() || next > UINT32_MAX) {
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
    stream.seek(currentEntryOffset);
    RecordHeader header;
    if (!readRecordHeader(header) || currentEntryOffset == 0) return false;
    // A stored size beyond the end of the file is damage; never allocate for it.
    if (header.storedSize > stream.getDataSize() - stream.tell()) return false;
    content.assign(header.storedSize, '\0');
    if (header.storedSize > 0) stream.extractData(content.data(), header.storedSize);
    return header.compressed == 0 || inflater.inflate(content);
}

const std::vector<char>& Package::getHash() const {
    if (digest.empty() && isOpen()) {
        updateHash();
        stream.seek(currentEntryOffset);
    }
    return digest;
}

bool Package::updateHash() const {
    constexpr std::uint64_t blockSize = 65536;
    stream.seek(0);
    blake2s_state state;
    if (blake2s_init(&state, BLAKE2S_OUTBYTES) != 0) return false;
    std::vector<char> buffer(blockSize);
    const std::uint64_t size = stream.getDataSize();
    for (std::uint64_t done = 0; done < size;) {
        const std::uint64_t chunk = std::min(blockSize, size - done);
        if (!stream.extractData(buffer.data(), chunk) || !stream.isValid()) return false;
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
