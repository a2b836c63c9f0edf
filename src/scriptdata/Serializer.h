#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scriptdata/SlotRegistry.h"

namespace qorc {

// Numbered byte buffers that scripts write integers, booleans and strings into and read them
// back from. Each live context sits in the process-wide registry under its context ID; buffer
// IDs are indexes into the context's buffer vector. Main thread only.
class Serializer {
public:
    // The buffer size scripts are told to keep to; a string read past the end gives zeros only
    // up to this length.
    static constexpr std::uint32_t maxBufferSize = 0x80000;
    // The largest data length and position in bytes: in bits they still fit the interface's int.
    static constexpr std::uint32_t maxBytes = 0x7FFFFFFF / 8;

    class Buffer {
    public:
        void setData(std::vector<std::uint8_t> bytes, std::uint32_t paddingBits);
        const std::vector<std::uint8_t>& getData() const { return data; }
        std::uint32_t getPaddingBits() const { return padding; }

        // Reads never move the position; past the end they give 0, false or zero bytes.
        std::int64_t readInt() const;
        std::uint64_t readUint() const;
        bool readBool() const;
        // The read area, resized to n bytes: the n bytes at the position, or zeros when fewer
        // remain. Valid until the next readData or the buffer's deletion. A read past the end
        // longer than maxBufferSize raises Error instead of allocating the zeros.
        const std::uint8_t* readData(std::uint32_t n);
        // Copies n bytes to destination when that many remain; otherwise copies nothing.
        void readBytes(void* destination, std::uint32_t n) const;

        // Writes grow the data with zero bytes as needed and advance the position; one that
        // would end past maxBytes raises Error and changes nothing.
        void writeBytes(const void* source, std::uint32_t n);
        void writeData(const void* source, std::uint32_t n) { writeBytes(source, n); }
        void writeInt(std::int64_t value);
        void writeUint(std::uint64_t value);
        void writeBool(bool value);

        bool isValid() const { return position <= data.size(); }
        bool isAtEnd() const { return position == data.size(); }
        // Positions and sizes in bits; only whole bytes are supported, up to maxBytes (Error
        // otherwise).
        std::uint32_t tell() const { return position * 8; }
        void seek(std::uint32_t bits);
        std::uint32_t getSizeInBits() const { return static_cast<std::uint32_t>(data.size() * 8); }
        void setSizeInBits(std::uint32_t bits);

        void setActive(bool value) { active = value; }
        bool isActive() const { return active; }

    private:
        // Bytes from the position to the end; 0 when the position lies past the end.
        std::size_t available() const { return position < data.size() ? data.size() - position : 0; }

        std::vector<std::uint8_t> data;
        std::vector<std::uint8_t> readArea;
        std::uint32_t padding = 0;
        std::uint32_t position = 0;
        bool active = true;
    };

    Serializer();
    ~Serializer();
    Serializer(const Serializer&) = delete;
    Serializer& operator=(const Serializer&) = delete;

    std::int32_t getID() const { return contextID; }

    std::int32_t newBuffer();
    void deleteBuffer(std::int32_t bufferID);
    bool bufferExists(std::int32_t bufferID) const;
    // Throws Error unless the buffer exists.
    void checkBufferAccess(std::int32_t bufferID) const;
    Buffer& getBuffer(std::int32_t bufferID);
    const Buffer& getBuffer(std::int32_t bufferID) const;

    // The live context with that ID; throws Error for any other ID.
    static Serializer& getByID(std::int32_t contextID);
    static const std::vector<Serializer*>& getContexts() { return boundSerializers.getSlots(); }

private:
    static SlotRegistry<Serializer*> boundSerializers;

    std::int32_t contextID;
    std::vector<Buffer> buffers;
};

}  // namespace qorc
