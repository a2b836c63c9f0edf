/*
 * Looks items up by name in the game data and reads their attributes. Slot, data and coin cost
 * come from the record kept by the item index, while other attributes are read from the element
 * itself. InitItemData drops what was derived from the document, and the pools then stay empty
 * until GenerateItemPools runs.
 */
#include <optional>

#include "levellib/game/GameData.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemNodeIndex.h"
#include "levellib/items/ItemPools.h"
#include "levellib/items/ItemRecord.h"
#include "levellib/items/PoolCandidates.h"

namespace ossar {

namespace {
XMLNode* gameDataRootOrNull() {
    const Ref<XMLDoc>& doc = gameDataDocument();
    return doc ? static_cast<XMLNode*>(doc.get()) : DetachedNullNode();
}

// The root's first child named "items", or the null node when the root has no children.
XMLNode* itemsElement() {
    XMLNode* root = gameDataRootOrNull();
    return root->HasChildren() ? root->GetChild(u"items") : DetachedNullNode();
}
}  // namespace

XMLNode* Item::GetItemNode(std::u16string_view name) {
    const Ref<XMLDoc>& doc = gameDataDocument();
    // Asking the null node keeps the result a node, which callers such as GetItemRecord
    // dereference unchecked.
    if (!doc) return DetachedNullNode()->GetChildAtPath(u"items/" + String(name));
    return itemNodeIndex().Find(doc, name);
}

const ItemRecord& Item::GetItemRecord(std::u16string_view name) {
    const Ref<XMLDoc>& doc = gameDataDocument();
    if (doc) return itemNodeIndex().Record(doc, name);
    // The caller gets a reference, so the record must outlive the call; the next call without a
    // document overwrites it.
    static std::optional<ItemRecord> detached;
    detached.emplace(*GetItemNode(name));
    return *detached;
}

String Item::GetSlot(const XMLNode& node) { return node.GetAttribute(u"slot", String(kNoItem)); }

String Item::GetSlotOfItem(std::u16string_view name) { return GetItemRecord(name).slot; }

bool Item::ItemHasFlag(std::u16string_view name, std::u16string_view attribute) {
    return GetItemNode(name)->GetAttributeBool(attribute, false);
}

// A missing attribute is false, and so is any value other than the word true.
bool Item::IsAttributeTrue(const XMLNode& node, std::u16string_view attribute) {
    const XMLAttribute* found = node.FindAttribute(attribute);
    return found && equalsLowered(found->value, u"true");
}

int32_t Item::GetDataOfItem(std::u16string_view name) { return GetItemRecord(name).data; }

int32_t Item::GetCoinCost(std::u16string_view name) { return GetItemRecord(name).coinCost; }

String Item::GetDisplayName(std::u16string_view name) {
    return GetItemNode(name)->GetAttribute(u"displayName", String(name));
}

// Tests two names only, so a name the data does not know also counts as real.
bool Item::IsRealItem(std::u16string_view name) { return name != kNoItem && name != kHoardGold; }

std::set<String>& itemImages() {
    static std::set<String> images;
    return images;
}

void Item::InitItemData() {
    itemImages().clear();
    const auto elements = itemsElement()->GetChildElements();
    for (XMLNode* element : *elements) itemImages().insert(element->GetName());
    itemImages().insert(u"mystery");
    // Pools, candidates and index hold results from the elements, so they are dropped together.
    itemPools().Clear();
    PoolCandidates::Forget();
    itemNodeIndex().Forget();
}

Ref<XMLNode::NodeList> GetItemsWithFlag(std::u16string_view attribute) {
    return itemsElement()->GetChildrenMatching(u"", String(attribute) + u"=True");
}

}  // namespace ossar
