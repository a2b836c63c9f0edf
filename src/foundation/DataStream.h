#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The binary serialisation stream: raw little-endian values at a 64-bit position,
// either in a byte buffer in memory or directly in a file. Strings and byte vectors
// carry a length prefix ("index") of 1, 2 or 4 bytes.
//
// A failed write to a file is logged with the system's reason and makes the stream
// invalid until it is reset; close() reports it as well.
//
// Reads never throw: a read past the end leaves the target (partly) untouched and
// moves the position past the end, so isValid() turns false. A length prefix larger
// than the data that remains yields only the bytes that remain.
class DataStream {
public:
    static constexpr uint64_t maxFileBufferSize = 4096;

    class ListSizeException : public std::exception {
    public:
        ListSizeException(uint64_t length, uint64_t maximum);
        const char* what() const noexcept override { return message.c_str(); }

    private:
        std::string message;
    };

    class SizerException : public std::exception {
    public:
        const char* what() const noexcept override;
    };

    // Switches a stream's index size for the life of this object.
    class IndexSizeChanger {
    public:
        IndexSizeChanger(DataStream& stream, uint8_t newSize);
        ~IndexSizeChanger();
        IndexSizeChanger(const IndexSizeChanger&) = delete;
        IndexSizeChanger& operator=(const IndexSizeChanger&) = delete;

    private:
        DataStream& stream;
        uint8_t previousSize;
    };

    DataStream();
    DataStream(const DataStream& other);
    DataStream(DataStream&& other) noexcept;
    DataStream& operator=(const DataStream& other);
    DataStream& operator=(DataStream&& other) noexcept;
    ~DataStream();

    bool openMemory(std::vector<char> content);
    bool openMemory(const void* bytes, uint64_t size);
    bool openInFile(const std::string& name, bool buffered = false);
    bool openOutFile(const std::string& name, bool buffered = false);
    // close and flush answer false when a write to the file failed since it was opened.
    bool close();
    void clear();
    bool flush();

    void seek(uint64_t newPosition) { position = newPosition; }
    void seekOff(int64_t offset) { position += static_cast<uint64_t>(offset); }
    void seekEnd(uint64_t offset) { position = getDataSize() - offset; }
    uint64_t tell() const { return position; }
    uint64_t getDataSize() const { return fileMode ? fileSize : data.size(); }
    bool isOpen() const { return open; }
    // False as well once a write to the file failed.
    bool isValid() const { return open && !writeFailed && position <= getDataSize(); }
    bool endReached() const { return !open || position == getDataSize(); }
    bool hasMoreData() const { return open && position < getDataSize(); }

    void addData(const void* bytes, uint64_t size);
    bool extractData(void* target, uint64_t size);
    void setData(const void* bytes, uint64_t size);
    bool importFromString(const std::string& text);
    bool exportToString(std::string& target);
    bool exportToVector(std::vector<char>& target);
    const char* getData();

    void setIndexSize(uint8_t size);
    uint8_t getIndexSize() const { return indexSize; }
    void addIndexType(uint32_t length);
    uint32_t extractIndexType();

    DataStream& operator<<(bool value);
    DataStream& operator<<(signed char value) { return writeValue(value); }
    DataStream& operator<<(unsigned char value) { return writeValue(value); }
    DataStream& operator<<(short value) { return writeValue(value); }
    DataStream& operator<<(unsigned short value) { return writeValue(value); }
    DataStream& operator<<(int value) { return writeValue(value); }
    DataStream& operator<<(unsigned int value) { return writeValue(value); }
    DataStream& operator<<(float value) { return writeValue(value); }
    DataStream& operator<<(long value) { return writeValue(static_cast<long long>(value)); }
    DataStream& operator<<(unsigned long value) { return writeValue(static_cast<unsigned long long>(value)); }
    DataStream& operator<<(long long value) { return writeValue(value); }
    DataStream& operator<<(unsigned long long value) { return writeValue(value); }
    DataStream& operator<<(double value) { return writeValue(value); }
    DataStream& operator<<(const std::string& value);
    DataStream& operator<<(const std::vector<char>& value);
    DataStream& operator<<(const std::wstring&) { return *this; }

    DataStream& operator>>(bool& value);
    DataStream& operator>>(signed char& value) { return readValue(value); }
    DataStream& operator>>(unsigned char& value) { return readValue(value); }
    DataStream& operator>>(short& value) { return readValue(value); }
    DataStream& operator>>(unsigned short& value) { return readValue(value); }
    DataStream& operator>>(int& value) { return readValue(value); }
    DataStream& operator>>(unsigned int& value) { return readValue(value); }
    DataStream& operator>>(float& value) { return readValue(value); }
    DataStream& operator>>(long& value) { return readValue(value); }
    DataStream& operator>>(unsigned long& value) { return readValue(value); }
    DataStream& operator>>(long long& value) { return readValue(value); }
    DataStream& operator>>(unsigned long long& value) { return readValue(value); }
    DataStream& operator>>(double& value) { return readValue(value); }
    DataStream& operator>>(std::string& value);
    DataStream& operator>>(std::vector<char>& value);
    DataStream& operator>>(std::wstring&) { return *this; }

private:
    static_assert(std::endian::native == std::endian::little, "values are stored in host byte order");
    static_assert(sizeof(long) == 8 && sizeof(long long) == 8, "64-bit integer types are expected");

    // Values in memory mode take an inline path; everything else goes through
    // writeBytes/readBytes, which handle files, gaps and reads past the end.
    template <typename T>
    DataStream& writeValue(T value) {
        if (open && !fileMode && position == data.size()) {
            const auto* bytes = reinterpret_cast<const char*>(&value);
            data.insert(data.end(), bytes, bytes + sizeof(T));
            position += sizeof(T);
        } else {
            writeBytes(&value, sizeof(T));
        }
        return *this;
    }
    template <typename T>
    DataStream& readValue(T& value) {
        if (open && !fileMode && position < data.size() && data.size() - position >= sizeof(T)) {
            std::memcpy(&value, data.data() + position, sizeof(T));
            position += sizeof(T);
        } else {
            readBytes(&value, sizeof(T));
        }
        return *this;
    }

    void writeBytes(const void* bytes, uint64_t size);
    void readBytes(void* target, uint64_t size);
    uint64_t remainingBytes() const;
    void checkListSize(uint64_t length) const;
    void reset(bool flushFirst);
    void writePendingBuffer();
    void checkFileWrite();
    void closeFile();
    void copyFrom(const DataStream& other);
    void readFileAt(uint64_t offset, char* target, uint64_t size) const;
    template <typename List>
    void writeList(const List& value);
    template <typename List>
    void readList(List& value);
    template <typename Container>
    void exportTo(Container& target) const;
    void rewriteFile(const void* bytes, uint64_t size);

    std::vector<char> data;
    uint64_t position = 0;
    uint64_t fileSize = 0;
    std::unique_ptr<std::fstream> file;
    // Where the file object will read next; unknown after writes and seeks elsewhere.
    static constexpr uint64_t unknownPosition = UINT64_MAX;
    mutable uint64_t readPosition = unknownPosition;
    std::vector<char> fileDataCache;
    std::string fileName;
    bool buffered = false;
    uint64_t bufferStart = 0;
    bool fileMode = false;
    bool open = false;
    bool writable = false;
    bool writeFailed = false;
    uint8_t indexSize = 4;
};
