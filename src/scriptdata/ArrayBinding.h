#pragma once

// The array functions of the C interface. Each resolves its context first, so an invalid
// context ID throws Error before anything happens. The text between the outer braces is plain C
// that scripts hand to LuaJIT's ffi.cdef once QORC_API is removed.

#include <stdint.h>

#include "scriptdata/CInterface.h"

extern "C" {

/* An array's first byte and its length; NULL and 0 for an unknown array. */
typedef struct qorC_array_info {
    uint8_t* data;
    int32_t size;
} qorC_array_info;

QORC_API int qorC_array_new(int contextID, int size);
QORC_API void qorC_array_delete(int contextID, int arrayID);
QORC_API qorC_array_info qorC_array_getArrayInfo(int contextID, int arrayID);
QORC_API bool qorC_array_isOwned(int contextID, int arrayID);
QORC_API void qorC_array_setOwnership(int contextID, int arrayID, bool owned);
}
