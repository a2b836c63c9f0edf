#include "levellib/game/GameData.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemNodeIndex.h"
#include "levellib/items/ItemPools.h"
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
    if (!doc) return DetachedNullNode()->GetChildAtPath(u"items/" + String(name));
    return itemNodeIndex().Find(doc, name);
}

String Item::GetSlot(const XMLNode& node) { return node.GetAttribute(u"slot", String(kNoItem)); }

String Item::GetSlotOfItem(std::u16string_view name) { return GetSlot(*GetItemNode(name)); }

bool Item::ItemHasFlag(std::u16string_view name, std::u16string_view attribute) {
    return GetItemNode(name)->GetAttributeBool(attribute, false);
}

bool Item::IsAttributeTrue(const XMLNode& node, std::u16string_view attribute) {
    return toUpper(node.GetAttribute(attribute, u"false")) == u"TRUE";
}

int32_t Item::GetDataOfItem(std::u16string_view name) {
    return GetItemNode(name)->GetAttributeInt(u"data", 0);
}

int32_t Item::GetCoinCost(std::u16string_view name) {
    return GetItemNode(name)->GetAttributeInt(u"coinCost", 0);
}

String Item::GetDisplayName(std::u16string_view name) {
    return GetItemNode(name)->GetAttribute(u"displayName", String(name));
}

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
    itemPools().Clear();
    PoolCandidates::Forget();
    itemNodeIndex().Forget();
}

Ref<XMLNode::NodeList> GetItemsWithFlag(std::u16string_view attribute) {
    return itemsElement()->GetChildrenMatching(u"", String(attribute) + u"=True");
}

}  // namespace ossar
