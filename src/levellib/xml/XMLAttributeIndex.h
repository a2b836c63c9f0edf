// A node's attributes by a hash of the lower-cased name, so that a look-up by a name in any
// letter case neither lowers a copy of it nor walks the name-ordered tree: one hash, usually one
// probe, one comparison. It points into the attribute map it indexes and must be told of every
// key added to or removed from that map.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "levellib/xml/XMLAttribute.h"

namespace ossar {

class XMLAttributeIndex {
public:
    using Attributes = std::map<String, XMLAttribute, std::less<>>;

    // The same for every spelling that toLower makes equal.
    static uint32_t HashLowered(std::u16string_view name);

    // The attribute whose id is name lower-cased, or null.
    const XMLAttribute* Find(std::u16string_view name) const;
    // For an attribute of a key not yet indexed; it must stay where it is until removed.
    void Add(const XMLAttribute& attribute);
    // After a key was removed from the map.
    void Rebuild(const Attributes& attributes);

private:
    struct Slot {
        uint32_t hash = 0;
        const XMLAttribute* attribute = nullptr;  // null: free
    };
    void place(uint32_t hash, const XMLAttribute& attribute);
    void grow();

    std::vector<Slot> slots_;  // open addressing, a power of two in size, at most half full
    size_t count_ = 0;
};

}  // namespace ossar
