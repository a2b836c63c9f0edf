#include "levellib/xml/XMLAttributeIndex.h"

#include <algorithm>

namespace ossar {

namespace {
// A name as it compares against the map's lower-cased keys, counting the comparisons.
struct LoweredName {
    std::u16string_view text;
    size_t* comparisons;
};

// Below zero, zero or above as name lower-cased orders before, equal to or after key.
int compareLowered(const LoweredName& name, const String& key) {
    if (name.comparisons) ++*name.comparisons;
    const size_t common = std::min(name.text.size(), key.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t c = lowerChar(name.text[i]);
        if (c != key[i]) return c < key[i] ? -1 : 1;
    }
    return name.text.size() < key.size() ? -1 : name.text.size() > key.size() ? 1 : 0;
}

bool operator<(const LoweredName& name, const String& key) { return compareLowered(name, key) < 0; }
bool operator<(const String& key, const LoweredName& name) { return compareLowered(name, key) > 0; }
}  // namespace

const XMLAttribute* XMLAttributeIndex::Find(const Attributes& attributes, std::u16string_view name,
                                            size_t* comparisons) {
    const auto found = attributes.find(LoweredName{name, comparisons});
    return found == attributes.end() ? nullptr : &found->second;
}

}  // namespace ossar
