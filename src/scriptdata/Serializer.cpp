/*
 * Holds byte buffers that are written at a moving position and read at the same position without
 * moving it. A Serializer registers itself under a context ID, hands out buffers by index and
 * checks the index on each access. Writes go through writeBytes, which grows the data, and integer
 * reads go through readBytes, which copies nothing when too few bytes remain. To step through
 * data, callers must seek between reads.
 */
#include "scriptdata/Serializer.h"

#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/Error.h"

namespace qorc {

// Integers are copied in host byte order, so the host must match the format: writeInt(1) stores a
// 1 followed by seven zeros.
static_assert(std::endian::native == std::endian::little, "buffers hold little-endian integers");

SlotRegistry<Serializer*> Serializer::boundSerializers;

namespace {

// Exactly maxBytes is allowed. Callers check before changing anything, so a refused call leaves
// the buffer as it was.
void checkLength(std::size_t bytes) {
    if (bytes > Serializer::maxBytes)
        throw Error("Serialization buffer limit of " + std::to_string(Serializer::maxBytes) +
                    " bytes exceeded");
}

}  // namespace

void Serializer::Buffer::setData(std::vector<std::uint8_t> bytes, std::uint32_t paddingBits) {
    data = std::move(bytes);
    position = 0;
    padding = paddingBits;
}

std::int64_t Serializer::Buffer::readInt() const {
    // Preset because readBytes leaves the value untouched on a shortfall.
    std::int64_t value = 0;
    readBytes(&value, sizeof(value));
    return value;
}

std::uint64_t Serializer::Buffer::readUint() const {
    std::uint64_t value = 0;
    readBytes(&value, sizeof(value));
    return value;
}

// The length test comes first to guard the index; any nonzero byte is true.
bool Serializer::Buffer::readBool() const { return available() >= 1 && data[position] != 0; }

const std::uint8_t* Serializer::Buffer::readData(std::uint32_t n) {
    // Refuses a huge request before allocating for it; a smaller shortfall yields n zero bytes
    // instead.
    if (n > available() && n > maxBufferSize)
        throw Error("Attempt to read " + std::to_string(n) + " bytes with " + std::to_string(available()) +
                    " left in buffer");
    readArea.assign(n, 0);
    readArea.reserve(1);  // a non-null pointer for a read of 0 bytes
    readBytes(readArea.data(), n);
    return readArea.data();
}

void Serializer::Buffer::readBytes(void* destination, std::uint32_t n) const {
    if (n == 0 || available() < n) return;
    std::memcpy(destination, data.data() + position, n);
}

void Serializer::Buffer::writeBytes(const void* source, std::uint32_t n) {
    // Widened before adding so the sum does not wrap at 32 bits.
    const std::size_t end = std::size_t{position} + n;
    checkLength(end);
    // Grows only: overwriting inside the data keeps its size. After a seek to byte 10 of an empty
    // buffer, a one-byte write makes 11 bytes, the first ten zero.
    if (data.size() < end) data.resize(end);
    if (n != 0) std::memcpy(data.data() + position, source, n);
    position = static_cast<std::uint32_t>(end);
}

void Serializer::Buffer::writeInt(std::int64_t value) { writeBytes(&value, sizeof(value)); }

void Serializer::Buffer::writeUint(std::uint64_t value) { writeBytes(&value, sizeof(value)); }

void Serializer::Buffer::writeBool(bool value) {
    const std::uint8_t byte = value ? 1 : 0;
    writeBytes(&byte, 1);
}

void Serializer::Buffer::seek(std::uint32_t bits) {
    // 20 bits leave a remainder of 4 and throw; 24 bits give byte position 3.
    if (bits % 8 != 0) throw Error("Non-byte seeks not yet implemented");
    checkLength(bits / 8);
    position = bits / 8;
}

void Serializer::Buffer::setSizeInBits(std::uint32_t bits) {
    if (bits % 8 != 0) throw Error("Non-byte sizes not yet implemented");
    checkLength(bits / 8);
    data.resize(bits / 8);
}

// The registry stores this address, and the destructor removes it.
Serializer::Serializer() : contextID(boundSerializers.add(this)) {}

Serializer::~Serializer() { boundSerializers.remove(contextID); }

std::int32_t Serializer::newBuffer() {
    // Reuses the lowest inactive slot, replacing its contents, so IDs of other buffers never
    // shift.
    std::size_t index = 0;
    while (index < buffers.size() && buffers[index].isActive()) ++index;
    if (index == buffers.size())
        buffers.emplace_back();
    else
        buffers[index] = Buffer();
    return static_cast<std::int32_t>(index);
}

void Serializer::deleteBuffer(std::int32_t bufferID) {
    // Only trailing inactive slots are dropped. With buffers 0 to 2, deleting 1 keeps three slots;
    // deleting 2 then leaves just buffer 0.
    getBuffer(bufferID).setActive(false);
    while (!buffers.empty() && !buffers.back().isActive()) buffers.pop_back();
}

bool Serializer::bufferExists(std::int32_t bufferID) const {
    return bufferID >= 0 && static_cast<std::size_t>(bufferID) < buffers.size() &&
           buffers[static_cast<std::size_t>(bufferID)].isActive();
}

void Serializer::checkBufferAccess(std::int32_t bufferID) const {
    if (!bufferExists(bufferID))
        throw Error("Attempt to access invalid buffer with ID " + std::to_string(bufferID));
}

Serializer::Buffer& Serializer::getBuffer(std::int32_t bufferID) {
    checkBufferAccess(bufferID);
    return buffers[static_cast<std::size_t>(bufferID)];
}

const Serializer::Buffer& Serializer::getBuffer(std::int32_t bufferID) const {
    checkBufferAccess(bufferID);
    return buffers[static_cast<std::size_t>(bufferID)];
}

Serializer& Serializer::getByID(std::int32_t contextID) {
    // The registry holds pointers, so find yields a pointer to a pointer.
    if (Serializer** slot = boundSerializers.find(contextID)) return **slot;
    throw Error("Attempt to access invalid serialization context " + std::to_string(contextID));
}

}  // namespace qorc
