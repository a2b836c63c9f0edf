// The item elements of the game data by name: item code asks for the same few names thousands of
// times per floor, and each path look-up costs far more than a hash look-up. An answer is the
// document's own ("items/<name>" or its null node), kept until another document is current (a
// re-parse, a new game data text) or Forget is called.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "levellib/runtime/Text.h"
#include "levellib/xml/XMLDoc.h"

namespace ossar {

class ItemNodeIndex {
public:
    // The element "items/<name>" of document.
    XMLNode* Find(const Ref<XMLDoc>& document, std::u16string_view name);
    void Forget();

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::u16string_view name) const { return std::hash<std::u16string_view>()(name); }
    };
    WeakRef<XMLDoc> document_;
    std::unordered_map<String, XMLNode*, NameHash, std::equal_to<>> nodes_;
};

// The index of the game-data document, for every item look-up by name.
ItemNodeIndex& itemNodeIndex();

}  // namespace ossar
