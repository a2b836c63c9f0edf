/*
 * Forwards the C array functions to the ArrayContext that the context ID names.
 */
#include "scriptdata/ArrayBinding.h"

#include <cstddef>

#include "scriptdata/ArrayContext.h"

using qorc::ArrayContext;

// Scripts read the C struct by its declared layout, so a change to either struct that alters the
// total size or moves the size field stops the build here.
static_assert(sizeof(qorC_array_info) == sizeof(ArrayContext::ArrayInfo));
static_assert(offsetof(qorC_array_info, size) == offsetof(ArrayContext::ArrayInfo, size));

QORC_API int qorC_array_new(int contextID, int size) {
    return ArrayContext::getContextByID(contextID).newArray(size);
}

QORC_API void qorC_array_delete(int contextID, int arrayID) {
    ArrayContext::getContextByID(contextID).deleteArray(arrayID);
}

QORC_API qorC_array_info qorC_array_getArrayInfo(int contextID, int arrayID) {
    ArrayContext::ArrayInfo info = ArrayContext::getContextByID(contextID).getArrayInfo(arrayID);
    // The pointer refers to storage the context owns and is dead once the array is deleted.
    return qorC_array_info{static_cast<uint8_t*>(info.data), info.size};
}

QORC_API bool qorC_array_isOwned(int contextID, int arrayID) {
    return ArrayContext::getContextByID(contextID).getArrayOwnershipFlag(arrayID);
}

QORC_API void qorC_array_setOwnership(int contextID, int arrayID, bool owned) {
    ArrayContext::getContextByID(contextID).setArrayOwnershipFlag(arrayID, owned);
}
