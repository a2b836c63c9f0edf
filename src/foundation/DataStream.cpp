/*
 * Moves raw bytes between callers and either a vector in memory or an fstream, with one position
 * shared by reads and writes. The open functions first reset the stream to a closed state and then
 * set the mode flags, which writeBytes and readBytes use to pick the backing store. Both advance
 * the position by the full requested size, even when fewer bytes were moved, and validity checks
 * rely on that. Write failures are collected in writeFailed, which stays set until the next reset.
 */
#include "foundation/DataStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "foundation/Logger.h"
#include "foundation/Utilities.h"

namespace {

uint64_t maxLengthFor(uint8_t indexSize) {
    switch (indexSize) {
        case 1:
            return 0xFF;
        case 2:
            return 0xFFFF;
        // Stands for size 4, as setIndexSize admits only 1, 2 and 4.
        default:
            return 0xFFFFFFFF;
    }
}

bool isValidIndexSize(uint8_t size) { return size == 1 || size == 2 || size == 4; }

// Positions are unsigned 64-bit but stream offsets are signed; without the limit a huge position
// would turn into a negative offset.
std::streamoff toStreamOffset(uint64_t value) {
    constexpr auto limit = static_cast<uint64_t>(std::numeric_limits<std::streamoff>::max());
    return static_cast<std::streamoff>(std::min(value, limit));
}

}  // namespace

template <typename List>
void DataStream::writeList(const List& value) {
    // The check needs the full 64-bit size: cast to 32 bits first, a length of 4294967296 would
    // become 0 and pass the check in addIndexType.
    checkListSize(value.size());
    addIndexType(static_cast<uint32_t>(value.size()));
    writeBytes(value.data(), value.size());
}

// A prefix larger than the data that remains is never allocated: the target gets the
// bytes that remain and the position moves past the end, which makes the stream invalid.
template <typename List>
void DataStream::readList(List& value) {
    const uint32_t length = extractIndexType();
    const uint64_t available = std::min<uint64_t>(length, remainingBytes());
    value.assign(available, '\0');
    readBytes(value.data(), available);
    // readBytes has already counted the available bytes, so only the missing ones are added. A
    // prefix of 10 with 4 bytes left gives a 4-byte value and ends 6 past the end.
    position += length - available;
}

template <typename Container>
void DataStream::exportTo(Container& target) const {
    target.resize(getDataSize());
    if (fileMode)
        readFileAt(0, target.data(), target.size());
    else
        std::copy(data.begin(), data.end(), target.begin());
}

DataStream::ListSizeException::ListSizeException(uint64_t length, uint64_t maximum)
    : message("DataStream: Indexing size (" + std::to_string(length) + ") exceeds maximum allowed value (" +
              std::to_string(maximum) + ").") {}

const char* DataStream::SizerException::what() const noexcept {
    return "DataStream: Invalid indexing size: must be one of 1, 2 or 4.";
}

// If newSize is invalid, setIndexSize throws before anything changes; the destructor then doesn't
// run and the stream keeps its old size.
DataStream::IndexSizeChanger::IndexSizeChanger(DataStream& stream, uint8_t newSize)
    : stream(stream), previousSize(stream.getIndexSize()) {
    stream.setIndexSize(newSize);
}

// Sets the field directly because setIndexSize can throw; the saved size was valid already. The
// stream must outlive this object.
DataStream::IndexSizeChanger::~IndexSizeChanger() { stream.indexSize = previousSize; }

DataStream::DataStream() : file(std::make_unique<std::fstream>()) {}

DataStream::DataStream(const DataStream& other) : DataStream() { copyFrom(other); }

// The moved-from stream is left with a null file pointer, which is why the destructor, close and
// reset test it.
DataStream::DataStream(DataStream&& other) noexcept = default;

DataStream& DataStream::operator=(const DataStream& other) {
    if (this != &other) copyFrom(other);
    return *this;
}

DataStream& DataStream::operator=(DataStream&& other) noexcept = default;

DataStream::~DataStream() {
    writePendingBuffer();
    if (file) closeFile();
}

void DataStream::copyFrom(const DataStream& other) {
    reset(true);
    fileName = other.fileName;
    indexSize = other.indexSize;
    // A copy of a stream that reads a file opens the file again by name, so each has its own
    // fstream. openInFile sets the position to 0, so it is copied afterwards; if the open fails,
    // the copy stays closed.
    if (other.fileMode && !other.writable) {
        if (openInFile(other.fileName, true)) position = other.position;
        return;
    }
    if (other.fileMode) {
        // A copy of a stream that writes a file becomes a memory copy of what was written.
        other.exportTo(data);
        position = other.position;
        open = other.open;
        return;
    }
    data = other.data;
    buffered = other.buffered;
    bufferStart = other.bufferStart;
    fileSize = other.fileSize;
    open = other.open;
}

// Keeps fileName and indexSize: clear and rewriteFile reopen the file by that name. closeFile must
// run before the flags are cleared, since it uses fileMode and writable to decide whether to flush
// and check.
void DataStream::reset(bool flushFirst) {
    if (flushFirst) writePendingBuffer();
    if (!file) file = std::make_unique<std::fstream>();
    closeFile();
    file->clear();
    readPosition = unknownPosition;
    writeFailed = false;
    fileMode = false;
    writable = false;
    buffered = false;
    bufferStart = 0;
    fileDataCache.clear();
    position = 0;
    data.clear();
    open = false;
}

void DataStream::writePendingBuffer() {
    if (data.empty() || !open || !fileMode || !writable || !buffered || !file) return;
    file->clear();
    readPosition = unknownPosition;
    file->seekp(toStreamOffset(bufferStart));
    file->write(data.data(), static_cast<std::streamsize>(data.size()));
    checkFileWrite();
    data.clear();
}

// Reports the first failed write to the file; errno still holds the system's reason.
void DataStream::checkFileWrite() {
    // Callers set errno to 0 before the file operation, so that a stale reason from elsewhere
    // isn't logged.
    if (*file || writeFailed) return;
    const int reason = errno;
    writeFailed = true;
    static Logger log("DataStream");
    log.error("Failed to write file '{}': {}", fileName,
              reason != 0 ? std::strerror(reason) : "unknown error");
}

// The bytes the file object still holds reach the file when it closes.
void DataStream::closeFile() {
    if (!file->is_open()) return;
    // Flushing separately lets a failure be logged with its reason before the close, which is
    // checked once more for its own errors.
    if (writable && fileMode) {
        file->clear();
        errno = 0;
        file->flush();
        checkFileWrite();
    }
    file->close();
    if (writable && fileMode) checkFileWrite();
}

bool DataStream::openMemory(std::vector<char> content) {
    reset(false);
    data = std::move(content);
    open = true;
    return true;
}

// Null bytes or size 0 open an empty stream. The bytes must not point into this stream, because
// reset clears its data before they are copied.
bool DataStream::openMemory(const void* bytes, uint64_t size) {
    reset(false);
    if (bytes && size > 0) {
        const auto* begin = static_cast<const char*>(bytes);
        data.assign(begin, begin + size);
    }
    open = true;
    return true;
}

bool DataStream::openInFile(const std::string& name, bool bufferedFlag) {
    reset(true);
    fileName = name;
    // The stream has been reset by now, so a failed open also loses whatever it held before.
    if (!isRegularFile(name)) return false;
    file->open(name, std::ios::in | std::ios::binary);
    if (!file->is_open()) return false;
    fileMode = true;
    open = true;
    buffered = bufferedFlag;
    file->seekg(0, std::ios::end);
    // tellg gives -1 on failure, which counts as size 0. The size is measured once here, and reads
    // are limited to it.
    const std::streamoff end = file->tellg();
    fileSize = end > 0 ? static_cast<uint64_t>(end) : 0;
    return true;
}

bool DataStream::openOutFile(const std::string& name, bool bufferedFlag) {
    reset(true);
    fileName = name;
    // The in flag lets written data be read back, as exportTo and getData do; trunc creates the
    // file or empties it.
    file->open(name, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file->is_open()) return false;
    fileMode = true;
    writable = true;
    open = true;
    buffered = bufferedFlag;
    fileSize = 0;
    return true;
}

bool DataStream::close() {
    writePendingBuffer();
    if (file) closeFile();
    // The result must be taken after closeFile, which can still fail, and before reset, which
    // clears writeFailed.
    const bool succeeded = !writeFailed;
    reset(false);
    return succeeded;
}

// A file opened for reading keeps its content and is only rewound; a writable one is emptied by
// reopening it.
void DataStream::clear() {
    if (!fileMode)
        data.clear();
    else if (writable)
        openOutFile(fileName, true);
    position = 0;
}

bool DataStream::flush() {
    writePendingBuffer();
    if (open && fileMode && writable) {
        file->clear();
        errno = 0;
        file->flush();
        checkFileWrite();
    }
    return !writeFailed;
}

void DataStream::writeBytes(const void* bytes, uint64_t size) {
    if (!open) {
        reset(false);
        open = true;
    }
    if (fileMode) {
        if (writable) {
            errno = 0;
            file->clear();
            // An fstream has one joint position for reading and writing, so the next read has to
            // seek again.
            readPosition = unknownPosition;
            file->seekp(toStreamOffset(position));
            file->write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
            checkFileWrite();
            // Overwriting inside the file doesn't grow it: 4 bytes at position 10 of a 100-byte
            // file leave the size at 100.
            fileSize = std::max(fileSize, position + size);
        }
    } else {
        const uint64_t end = position + size;
        // A write that would reach beyond what memory can address is dropped.
        if (end >= position && end <= data.max_size()) {
            // A gap left by seeking past the end is filled with zeros: 2 bytes at position 10 of 4
            // bytes of data make 12, with bytes 4 to 9 zero.
            if (end > data.size()) data.resize(end);
            if (size > 0) std::memcpy(data.data() + position, bytes, size);
        }
    }
    position += size;
}

uint64_t DataStream::remainingBytes() const { return hasMoreData() ? getDataSize() - position : 0; }

void DataStream::readBytes(void* target, uint64_t size) {
    if (size > 0 && hasMoreData()) {
        if (fileMode)
            readFileAt(position, static_cast<char*>(target), size);
        else
            std::memcpy(target, data.data() + position, std::min(size, remainingBytes()));
    }
    position += size;
}

// Reads that follow each other are served from the file object's buffer; seeking
// would discard it and cost a system call for every value read.
void DataStream::readFileAt(uint64_t offset, char* target, uint64_t size) const {
    // The inner min keeps the subtraction from wrapping when the offset is past the end. With a
    // 10-byte file, offset 8 and size 4 give 2 bytes, and offset 12 gives 0.
    const uint64_t count = std::min(size, fileSize - std::min(offset, fileSize));
    if (offset != readPosition || !*file) {
        file->clear();
        file->seekg(toStreamOffset(offset));
    }
    file->read(target, static_cast<std::streamsize>(count));
    // After a failed read the real position is uncertain, so the next call is forced to clear the
    // error and seek.
    readPosition = *file ? offset + count : unknownPosition;
}

void DataStream::addData(const void* bytes, uint64_t size) {
    if (!open) {
        reset(false);
        open = true;
    }
    if (bytes && size > 0) writeBytes(bytes, size);
}

bool DataStream::extractData(void* target, uint64_t size) {
    if (!target || size == 0) return false;
    // Taken before the read moves the position. True means that some data was left, not that all
    // of it fit: 1 byte left of 4 requested also gives true.
    const bool copied = hasMoreData();
    readBytes(target, size);
    return copied;
}

void DataStream::rewriteFile(const void* bytes, uint64_t size) {
    if (openOutFile(fileName, true) && bytes && size > 0) writeBytes(bytes, size);
}

// Replaces the whole content and rewinds. A file opened for reading keeps its content.
void DataStream::setData(const void* bytes, uint64_t size) {
    if (!fileMode)
        openMemory(bytes, size);
    else if (writable)
        rewriteFile(bytes, size);
    position = 0;
}

bool DataStream::importFromString(const std::string& text) {
    // The text becomes the raw content, without the length prefix that operator<< would add.
    setData(text.data(), text.size());
    return true;
}

bool DataStream::exportToString(std::string& target) {
    exportTo(target);
    return true;
}

bool DataStream::exportToVector(std::vector<char>& target) {
    exportTo(target);
    return true;
}

const char* DataStream::getData() {
    if (!fileMode) return data.data();
    // In file mode the pointer refers to a copy of the whole file, filled on first use and kept
    // until reset. In memory mode a write that grows the vector can invalidate the pointer.
    if (fileDataCache.empty() && fileSize > 0) {
        fileDataCache.resize(fileSize);
        readFileAt(0, fileDataCache.data(), fileDataCache.size());
    }
    return fileDataCache.data();
}

void DataStream::setIndexSize(uint8_t size) {
    // addIndexType and extractIndexType move indexSize bytes of a 4-byte integer, so a larger size
    // would run past it.
    if (!isValidIndexSize(size)) throw SizerException();
    indexSize = size;
}

void DataStream::checkListSize(uint64_t length) const {
    const uint64_t maximum = maxLengthFor(indexSize);
    if (length > maximum) throw ListSizeException(length, maximum);
}

void DataStream::addIndexType(uint32_t length) {
    checkListSize(length);
    // Little-endian order puts the low bytes first, so the first indexSize bytes hold the length:
    // 300 with size 2 is written as 2C 01.
    writeBytes(&length, indexSize);
}

uint32_t DataStream::extractIndexType() {
    // Must start at 0: a prefix of 1 or 2 bytes fills only the low bytes, and a read at the end of
    // the data fills none.
    uint32_t length = 0;
    readBytes(&length, indexSize);
    return length;
}

DataStream& DataStream::operator<<(bool value) {
    return writeValue(static_cast<unsigned char>(value ? 1 : 0));
}

DataStream& DataStream::operator>>(bool& value) {
    // Starts from the current value so that a read past the end leaves the target unchanged.
    unsigned char byte = value ? 1 : 0;
    readBytes(&byte, 1);
    value = byte != 0;
    return *this;
}

DataStream& DataStream::operator<<(const std::string& value) {
    writeList(value);
    return *this;
}

DataStream& DataStream::operator<<(const std::vector<char>& value) {
    writeList(value);
    return *this;
}

DataStream& DataStream::operator>>(std::string& value) {
    readList(value);
    return *this;
}

DataStream& DataStream::operator>>(std::vector<char>& value) {
    readList(value);
    return *this;
}
