/*
 * Answers by trying the last entry, then the map, and only then the document's path look-up. The
 * nodes are plain pointers and the document is held weakly, so callers must keep it alive while
 * they use an answer.
 */
#include "levellib/items/ItemNodeIndex.h"

namespace ossar {

ItemNodeIndex::Entry& ItemNodeIndex::entry(const Ref<XMLDoc>& document, std::u16string_view name) {
    // Same owner as the held document: no reference taken, and an expired one never matches a live one.
    if (document_.owner_before(document) || document.owner_before(document_) || document_.expired()) {
        // Old nodes belong to the old document and must go before the new one is noted.
        Forget();
        document_ = document;
    }
    if (last_ && name == lastName_) return *last_;
    return lookUp(*document, name);
}

ItemNodeIndex::Entry& ItemNodeIndex::lookUp(XMLDoc& document, std::u16string_view name) {
    auto found = entries_.find(name);
    if (found == entries_.end()) {
        XMLNode* node = document.GetChildAtPath(u"items/" + String(name));
        found = entries_.emplace(String(name), Entry{node, std::nullopt}).first;
    }
    // The view points at the map's own key, since the caller's text may not last. Map entries do
    // not move on a rehash, so the pointer stays good until Forget.
    lastName_ = found->first;
    last_ = &found->second;
    return found->second;
}

XMLNode* ItemNodeIndex::Find(const Ref<XMLDoc>& document, std::u16string_view name) {
    return entry(document, name).node;
}

const ItemRecord& ItemNodeIndex::Record(const Ref<XMLDoc>& document, std::u16string_view name) {
    Entry& found = entry(document, name);
    const uint64_t edits = found.node->AttributeEdits();
    if (!found.record || found.recordEdits != edits) {
        found.record.emplace(*found.node);
        found.recordEdits = edits;
    }
    return *found.record;
}

void ItemNodeIndex::Forget() {
    entries_.clear();
    document_.reset();
    last_ = nullptr;
    lastName_ = {};
}

ItemNodeIndex& itemNodeIndex() {
    static ItemNodeIndex index;
    return index;
}

}  // namespace ossar
