#include "levellib/items/ItemNodeIndex.h"

namespace ossar {

XMLNode* ItemNodeIndex::Find(const Ref<XMLDoc>& document, std::u16string_view name) {
    if (document_.lock() != document) {
        nodes_.clear();
        document_ = document;
    }
    const auto found = nodes_.find(name);
    if (found != nodes_.end()) return found->second;
    XMLNode* node = document->GetChildAtPath(u"items/" + String(name));
    nodes_.emplace(String(name), node);
    return node;
}

void ItemNodeIndex::Forget() {
    nodes_.clear();
    document_.reset();
}

ItemNodeIndex& itemNodeIndex() {
    static ItemNodeIndex index;
    return index;
}

}  // namespace ossar
