/*
 * Exposes script arrays as plain functions that take integer IDs. Each call looks up the context
 * by its ID and forwards to it, so no state is held here and an array ID has meaning only together
 * with its context ID.
 */
#include "scripting/data/ArrayBinding.h"

using qorc::ArrayContext;

QORC_API int qorC_array_new(int contextID, int size) {
    return ArrayContext::getContextByID(contextID).newArray(size);
}

QORC_API void qorC_array_delete(int contextID, int arrayID) {
    ArrayContext::getContextByID(contextID).deleteArray(arrayID);
}

QORC_API ArrayContext::ArrayInfo qorC_array_getArrayInfo(int contextID, int arrayID) {
    return ArrayContext::getContextByID(contextID).getArrayInfo(arrayID);
}

QORC_API bool qorC_array_isOwned(int contextID, int arrayID) {
    return ArrayContext::getContextByID(contextID).getArrayOwnershipFlag(arrayID);
}

QORC_API void qorC_array_setOwnership(int contextID, int arrayID, bool owned) {
    ArrayContext::getContextByID(contextID).setArrayOwnershipFlag(arrayID, owned);
}
