/*
 * Keeps byte arrays under integer IDs, and keeps the contexts themselves in a static registry so
 * that callers holding plain numbers can reach them. A context registers itself when built and
 * leaves the registry when destroyed. newArray draws an ID from getNextArrayID and stores the
 * array under it; the other methods look that ID up and tolerate an unknown one, whereas an
 * unknown context ID throws.
 */
#include "scriptdata/ArrayContext.h"

#include <limits>
#include <new>
#include <string>

#include "foundation/Error.h"

namespace qorc {

SlotRegistry<ArrayContext*> ArrayContext::contexts;

namespace {

constexpr std::int32_t largestID = std::numeric_limits<std::int32_t>::max();

}  // namespace

ArrayContext::ArrayStructure::ArrayStructure(std::int32_t size) : size(size) {
    // Must precede the cast, which would turn -1 into a huge unsigned size. make_unique then
    // zeroes the bytes.
    if (size < 0) throw std::bad_alloc();
    pointer = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
}

ArrayContext::ArrayContext() : contextID(contexts.add(this)), logger("ArrayContext") {
    logger.trace("ArrayContext created: id = {}", contextID);
}

ArrayContext::~ArrayContext() {
    contexts.remove(contextID);
    logger.trace("ArrayContext deleted: id = {}", contextID);
}

// From a counter of 0 the IDs run 1, 2, 3 and so on without a lookup. The call after the largest
// ID sets wrapped and tries 0; from then on, with 1 and 2 still in use, the next call returns 3.
std::int32_t ArrayContext::getNextArrayID() {
    std::int32_t candidate = 0;
    if (idCounter == largestID) {
        wrapped = true;
        idCounter = 0;
    } else {
        candidate = ++idCounter;
        if (!wrapped) return candidate;
    }
    // Once wrapped, IDs still in use are skipped; past the largest ID the search goes on at 0.
    while (isLive(candidate)) {
        candidate = candidate == largestID ? 0 : candidate + 1;
        idCounter = candidate;
    }
    return candidate;
}

std::int32_t ArrayContext::newArray(std::int32_t size) {
    std::int32_t arrayID = getNextArrayID();
    // If the allocation throws, the map is unchanged and only the ID is used up.
    arrays.insert_or_assign(arrayID, ArrayStructure(size));
    logger.trace("Array created: ctx = {}, id = {}, size = {}, count = {}", contextID, arrayID, size,
                 arrays.size());
    return arrayID;
}

void ArrayContext::deleteArray(std::int32_t arrayID) {
    auto found = arrays.find(arrayID);
    if (found == arrays.end()) {
        logger.trace("Tried to delete non-existing array: ctx = {}, id = {}", contextID, arrayID);
        return;
    }
    arrays.erase(found);
    logger.trace("Array deleted: ctx = {}, id = {}, count = {}", contextID, arrayID, arrays.size());
}

ArrayContext::ArrayInfo ArrayContext::getArrayInfo(std::int32_t arrayID) const {
    auto found = arrays.find(arrayID);
    if (found == arrays.end()) return ArrayInfo{nullptr, 0};
    return ArrayInfo{found->second.getPointer(), found->second.getSize()};
}

void ArrayContext::setArrayOwnershipFlag(std::int32_t arrayID, bool owned) {
    auto found = arrays.find(arrayID);
    if (found != arrays.end()) found->second.setOwned(owned);
}

bool ArrayContext::getArrayOwnershipFlag(std::int32_t arrayID) const {
    auto found = arrays.find(arrayID);
    return found != arrays.end() && found->second.isOwned();
}

void ArrayContext::clear() {
    arrays.clear();
    // Numbering starts over, so an ID kept from before the clear may later name a different array.
    idCounter = 0;
    wrapped = false;
}

ArrayContext& ArrayContext::getContextByID(std::int32_t contextID) {
    // The registry yields a pointer to its slot, and the slot holds the context's pointer, hence
    // two dereferences.
    if (ArrayContext** slot = contexts.find(contextID)) return **slot;
    throw Error("Attempt to access invalid array context " + std::to_string(contextID));
}

}  // namespace qorc
