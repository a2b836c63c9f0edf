#pragma once

// The entity functions of the C interface. Every function first checks its handle (from
// qorc::bindECS) and throws Error for one that is not bound. Types, rows, offsets and slots are
// not checked: they must come from the look-ups below for the same type. Entity IDs cross as
// doubles, truncated toward zero on the way in. Returned strings live in the handle's buffer
// until its next string call. The text between the outer braces is plain C that scripts hand to
// LuaJIT's ffi.cdef once QORC_API is removed.

#include <stdint.h>

#include "scriptdata/CInterface.h"

extern "C" {

/* Look-ups and type information; -1, false or "" when nothing matches. */
QORC_API int qorC_ecs_lookUpField(int handle, const char* componentName, const char* fieldName);
QORC_API int qorC_ecs_lookUpEntityType(int handle, const char* typeName);
QORC_API const char* qorC_ecs_getEntityTypeName(int handle, int type);
QORC_API bool qorC_ecs_entityTypeHasComponent(int handle, int type, const char* componentName);
QORC_API int qorC_ecs_getFieldType(int handle, int fieldID);
QORC_API int qorC_ecs_getFieldSemantics(int handle, int fieldID);
QORC_API int qorC_ecs_getFieldMutability(int handle, int fieldID);
QORC_API int qorC_ecs_getFieldOffset(int handle, int type, int fieldID);
QORC_API int qorC_ecs_getConstantOffset(int handle, int type, int fieldID);
QORC_API uint8_t* qorC_ecs_getEntityFieldPointer(int handle, int type);
QORC_API int qorC_ecs_getEntityFieldByteCount(int handle, int type);

/* Entities and iteration: rows from getFirstEntity to getLastEntity (exclusive) by
   getNextEntity. */
QORC_API double qorC_ecs_spawnEntity(int handle, int type);
QORC_API void qorC_ecs_despawnEntity(int handle, double entityID);
QORC_API bool qorC_ecs_entityExists(int handle, double entityID);
QORC_API int qorC_ecs_getEntityType(int handle, double entityID);
QORC_API int qorC_ecs_getEntityIndex(int handle, double entityID);
QORC_API int qorC_ecs_getFirstEntity(int handle, int type);
QORC_API int qorC_ecs_getNextEntity(int handle, int type, int row);
QORC_API int qorC_ecs_getLastEntity(int handle, int type);
QORC_API double qorC_ecs_getEntityID(int handle, int type, int row);
QORC_API void qorC_ecs_translateEntity(int handle, double entityID, int newType);
QORC_API bool qorC_ecs_isEntityReadable(int handle, int type, int row);
QORC_API bool qorC_ecs_isEntityWritable(int handle, int type, int row);

/* Row fields and constants; a Bool offset counts bits. */
QORC_API bool qorC_ecs_getFieldBool(int handle, int type, int row, int offset);
QORC_API void qorC_ecs_setFieldBool(int handle, int type, int row, int offset, bool value);
QORC_API bool qorC_ecs_getConstantBool(int handle, int type, int offset);
QORC_API void qorC_ecs_setConstantBool(int handle, int type, int offset, bool value);
QORC_API int8_t qorC_ecs_getFieldInt8(int handle, int type, int row, int offset);
QORC_API void qorC_ecs_setFieldInt8(int handle, int type, int row, int offset, int8_t value);
QORC_API int8_t qorC_ecs_getConstantInt8(int handle, int type, int offset);
QORC_API void qorC_ecs_setConstantInt8(int handle, int type, int offset, int8_t value);
QORC_API int16_t qorC_ecs_getFieldInt16(int handle, int type, int row, int offset);
QORC_API void qorC_ecs_setFieldInt16(int handle, int type, int row, int offset, int16_t value);
QORC_API int16_t qorC_ecs_getConstantInt16(int handle, int type, int offset);
QORC_API void qorC_ecs_setConstantInt16(int handle, int type, int offset, int16_t value);
QORC_API int32_t qorC_ecs_getFieldInt32(int handle, int type, int row, int offset);
QORC_API void qorC_ecs_setFieldInt32(int handle, int type, int row, int offset, int32_t value);
QORC_API int32_t qorC_ecs_getConstantInt32(int handle, int type, int offset);
QORC_API void qorC_ecs_setConstantInt32(int handle, int type, int offset, int32_t value);
QORC_API int64_t qorC_ecs_getFieldInt64(int handle, int type, int row, int offset);
QORC_API void qorC_ecs_setFieldInt64(int handle, int type, int row, int offset, int64_t value);
QORC_API int64_t qorC_ecs_getConstantInt64(int handle, int type, int offset);
QORC_API void qorC_ecs_setConstantInt64(int handle, int type, int offset, int64_t value);
QORC_API double qorC_ecs_getFieldFloat(int handle, int type, int row, int offset);
QORC_API void qorC_ecs_setFieldFloat(int handle, int type, int row, int offset, double value);
QORC_API double qorC_ecs_getConstantFloat(int handle, int type, int offset);
QORC_API void qorC_ecs_setConstantFloat(int handle, int type, int offset, double value);

/* Strings by slot; the bytes may hold zeros, so read them as pointer plus length. */
QORC_API const char* qorC_ecs_getFieldString(int handle, int type, int row, int slot);
QORC_API int qorC_ecs_getFieldStringLength(int handle, int type, int row, int slot);
QORC_API void qorC_ecs_setFieldString(int handle, int type, int row, int slot, const char* bytes, int count);
QORC_API const char* qorC_ecs_getConstantString(int handle, int type, int slot);
QORC_API int qorC_ecs_getConstantStringLength(int handle, int type, int slot);
QORC_API void qorC_ecs_setConstantString(int handle, int type, int slot, const char* bytes, int count);

/* Reference lists of entity IDs by slot; the sorted functions keep a list ascending. */
QORC_API int qorC_ecs_getRefListLength(int handle, int type, int row, int slot);
QORC_API void qorC_ecs_setRefListLength(int handle, int type, int row, int slot, uint32_t length);
QORC_API double qorC_ecs_getRefListEntry(int handle, int type, int row, int slot, uint32_t index);
QORC_API void qorC_ecs_setRefListEntry(int handle, int type, int row, int slot, uint32_t index,
                                       double entityID);
QORC_API void qorC_ecs_addSortedRefListEntry(int handle, int type, int row, int slot, double entityID);
QORC_API void qorC_ecs_removeSortedRefListEntry(int handle, int type, int row, int slot, double entityID);
}
