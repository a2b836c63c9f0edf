#pragma once

// The serialization functions of the C interface. Each resolves its context first and checks
// its buffer ID (except qorC_serial_bufferExists), throwing Error for invalid ones. Positions and
// sizes are in bits, whole bytes only. The text between the outer braces is plain C that
// scripts hand to LuaJIT's ffi.cdef once QORC_API is removed.

#include <stdint.h>

#include "scriptdata/CInterface.h"

extern "C" {

QORC_API int qorC_serial_getMaxBufferSize(void);
QORC_API int qorC_serial_newBuffer(int contextID);
QORC_API void qorC_serial_deleteBuffer(int contextID, int bufferID);
QORC_API bool qorC_serial_bufferExists(int contextID, int bufferID);
QORC_API bool qorC_serial_isBufferValid(int contextID, int bufferID);
QORC_API bool qorC_serial_isBufferEndReached(int contextID, int bufferID);
QORC_API int qorC_serial_getBufferPosition(int contextID, int bufferID);
QORC_API void qorC_serial_setBufferPosition(int contextID, int bufferID, uint32_t bits);
QORC_API int qorC_serial_getBufferSize(int contextID, int bufferID);
QORC_API void qorC_serial_setBufferSize(int contextID, int bufferID, uint32_t bits);
/* Reads never move the position; 0, false or zero bytes when too few bytes remain. */
QORC_API double qorC_serial_readInteger(int contextID, int bufferID);
QORC_API double qorC_serial_readUnsignedInteger(int contextID, int bufferID);
QORC_API bool qorC_serial_readBoolean(int contextID, int bufferID);
/* Not zero-terminated; valid until the next string read on the buffer. */
QORC_API const uint8_t* qorC_serial_readString(int contextID, int bufferID, uint32_t length);
QORC_API void qorC_serial_writeInteger(int contextID, int bufferID, double value);
QORC_API void qorC_serial_writeUnsignedInteger(int contextID, int bufferID, double value);
QORC_API void qorC_serial_writeBoolean(int contextID, int bufferID, bool value);
QORC_API void qorC_serial_writeString(int contextID, int bufferID, const uint8_t* bytes, uint32_t length);
}
