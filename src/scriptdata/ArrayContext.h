#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/Logger.h"
#include "scriptdata/SlotRegistry.h"

namespace qorc {

// A registry of zero-filled byte arrays that scripts and engine code share without copying.
// Each array is owned by the context and known by an array ID unique within it; each live
// context sits in the process-wide registry under its context ID. Main thread only.
class ArrayContext {
public:
    // What getArrayInfo answers: the first byte and the length, or null and 0.
    struct ArrayInfo {
        void* data;
        std::int32_t size;
    };

    class ArrayStructure {
    public:
        // Throws std::bad_alloc when the size cannot be allocated (a negative size included).
        explicit ArrayStructure(std::int32_t size);

        std::uint8_t* getPointer() const { return pointer.get(); }
        std::int32_t getSize() const { return size; }
        bool isOwned() const { return owned; }
        void setOwned(bool value) { owned = value; }

    private:
        std::unique_ptr<std::uint8_t[]> pointer;
        std::int32_t size;
        bool owned = false;
    };

    ArrayContext();
    ~ArrayContext();
    ArrayContext(const ArrayContext&) = delete;
    ArrayContext& operator=(const ArrayContext&) = delete;

    std::int32_t getID() const { return contextID; }

    std::int32_t newArray(std::int32_t size);
    void deleteArray(std::int32_t arrayID);
    ArrayInfo getArrayInfo(std::int32_t arrayID) const;
    void setArrayOwnershipFlag(std::int32_t arrayID, bool owned);
    bool getArrayOwnershipFlag(std::int32_t arrayID) const;
    // Frees every array and restarts the IDs at 1; the context keeps its context ID.
    void clear();

    // The live context with that ID; throws Error for any other ID.
    static ArrayContext& getContextByID(std::int32_t contextID);
    // The registry: slot i holds the context with ID i, null for a free slot.
    static const std::vector<ArrayContext*>& getContexts() { return contexts.getSlots(); }

private:
    friend class ArrayContextTestPeer;

    std::int32_t getNextArrayID();
    bool isLive(std::int32_t arrayID) const { return arrays.find(arrayID) != arrays.end(); }

    static SlotRegistry<ArrayContext*> contexts;

    std::int32_t contextID;
    std::int32_t idCounter = 0;
    bool wrapped = false;
    std::unordered_map<std::int32_t, ArrayStructure> arrays;
    Logger logger;
};

}  // namespace qorc
