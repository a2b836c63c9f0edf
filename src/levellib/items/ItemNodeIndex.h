// The item elements of the game data by name: item code asks for the same few names thousands of
// times per floor, and each path look-up costs far more than a hash look-up. An answer is the
// document's own ("items/<name>" or its null node), kept until another document is current (a
// re-parse, a new game data text) or Forget is called. The record of an element is read when
// first asked for and read again once the element's attributes have changed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "levellib/items/ItemRecord.h"
#include "levellib/runtime/Text.h"
#include "levellib/runtime/TextHash.h"
#include "levellib/xml/XMLDoc.h"

namespace ossar {

class ItemNodeIndex {
public:
    // The element "items/<name>" of document.
    XMLNode* Find(const Ref<XMLDoc>& document, std::u16string_view name);
    // The record of that element, as its attributes are now.
    const ItemRecord& Record(const Ref<XMLDoc>& document, std::u16string_view name);
    void Forget();

private:
    struct Entry {
        XMLNode* node;
        std::optional<ItemRecord> record;
        uint64_t recordEdits = 0;  // the element's attribute edits when the record was read
    };
    Entry& entry(const Ref<XMLDoc>& document, std::u16string_view name);
    Entry& lookUp(XMLDoc& document, std::u16string_view name);

    WeakRef<XMLDoc> document_;
    std::unordered_map<String, Entry, TextHash, std::equal_to<>> entries_;
    // The entry asked for last and its key: item code asks about one name several times in a row.
    std::u16string_view lastName_;
    Entry* last_ = nullptr;
};

// The index of the game-data document, for every item look-up by name.
ItemNodeIndex& itemNodeIndex();

}  // namespace ossar
