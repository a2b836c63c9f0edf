/*
 * Exposes serialization buffers to scripts as plain C functions. Each call that works on a buffer
 * finds the Serializer by context ID, then the buffer by its ID, and forwards to one Buffer
 * method. Integers cross as doubles and are converted here, while limits and bit-to-byte rules are
 * enforced in Serializer.
 */
#include "scriptdata/SerializationBinding.h"

#include "scriptdata/NumberConversion.h"
#include "scriptdata/Serializer.h"

using qorc::Serializer;

namespace {

// The context is resolved first, so with two bad IDs the error names the context.
Serializer::Buffer& bufferOf(int contextID, int bufferID) {
    return Serializer::getByID(contextID).getBuffer(bufferID);
}

}  // namespace

QORC_API int qorC_serial_getMaxBufferSize(void) { return static_cast<int>(Serializer::maxBufferSize); }

QORC_API int qorC_serial_newBuffer(int contextID) { return Serializer::getByID(contextID).newBuffer(); }

QORC_API void qorC_serial_deleteBuffer(int contextID, int bufferID) {
    Serializer::getByID(contextID).deleteBuffer(bufferID);
}

// Bypasses bufferOf so that an unknown buffer answers false; an unknown context still throws.
QORC_API bool qorC_serial_bufferExists(int contextID, int bufferID) {
    return Serializer::getByID(contextID).bufferExists(bufferID);
}

QORC_API bool qorC_serial_isBufferValid(int contextID, int bufferID) {
    return bufferOf(contextID, bufferID).isValid();
}

QORC_API bool qorC_serial_isBufferEndReached(int contextID, int bufferID) {
    return bufferOf(contextID, bufferID).isAtEnd();
}

QORC_API int qorC_serial_getBufferPosition(int contextID, int bufferID) {
    return static_cast<int>(bufferOf(contextID, bufferID).tell());
}

// Accepts multiples of 8 only; seek throws for others.
QORC_API void qorC_serial_setBufferPosition(int contextID, int bufferID, uint32_t bits) {
    bufferOf(contextID, bufferID).seek(bits);
}

QORC_API int qorC_serial_getBufferSize(int contextID, int bufferID) {
    return static_cast<int>(bufferOf(contextID, bufferID).getSizeInBits());
}

// Leaves the position alone, even when it then lies past a smaller end.
QORC_API void qorC_serial_setBufferSize(int contextID, int bufferID, uint32_t bits) {
    bufferOf(contextID, bufferID).setSizeInBits(bits);
}

// Stored values beyond 2^53 in magnitude may be rounded in the returned double.
QORC_API double qorC_serial_readInteger(int contextID, int bufferID) {
    return static_cast<double>(bufferOf(contextID, bufferID).readInt());
}

QORC_API double qorC_serial_readUnsignedInteger(int contextID, int bufferID) {
    return static_cast<double>(bufferOf(contextID, bufferID).readUint());
}

QORC_API bool qorC_serial_readBoolean(int contextID, int bufferID) {
    return bufferOf(contextID, bufferID).readBool();
}

// The pointer refers to the buffer's own read area, so a script must copy the bytes before its
// next string read.
QORC_API const uint8_t* qorC_serial_readString(int contextID, int bufferID, uint32_t length) {
    return bufferOf(contextID, bufferID).readData(length);
}

QORC_API void qorC_serial_writeInteger(int contextID, int bufferID, double value) {
    bufferOf(contextID, bufferID).writeInt(qorc::doubleToInt64(value));
}

// A value of -1 is stored as 2^64 - 1, with all eight bytes 255.
QORC_API void qorC_serial_writeUnsignedInteger(int contextID, int bufferID, double value) {
    bufferOf(contextID, bufferID).writeUint(qorc::doubleToUint64(value));
}

QORC_API void qorC_serial_writeBoolean(int contextID, int bufferID, bool value) {
    bufferOf(contextID, bufferID).writeBool(value);
}

QORC_API void qorC_serial_writeString(int contextID, int bufferID, const uint8_t* bytes, uint32_t length) {
    bufferOf(contextID, bufferID).writeData(bytes, length);
}
