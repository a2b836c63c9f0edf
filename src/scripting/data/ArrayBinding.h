#pragma once

#include <cstdint>

#include "scripting/data/ArrayContext.h"
#include "scripting/data/CInterface.h"

// The array functions of the C interface. Each resolves its context first, so an invalid
// context ID throws Error before anything happens. Scripts declare the record returned by
// qorC_array_getArrayInfo as: typedef struct { uint8_t* data; int32_t size; } qorC_array_info;

QORC_API int qorC_array_new(int contextID, int size);
QORC_API void qorC_array_delete(int contextID, int arrayID);
QORC_API qorc::ArrayContext::ArrayInfo qorC_array_getArrayInfo(int contextID, int arrayID);
QORC_API bool qorC_array_isOwned(int contextID, int arrayID);
QORC_API void qorC_array_setOwnership(int contextID, int arrayID, bool owned);
