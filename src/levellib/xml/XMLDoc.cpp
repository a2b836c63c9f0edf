/*
 * Builds a document that is its own root element and owns its nodes, and keeps the path table in
 * step with the tree. XMLNode calls in here to make an element: storage first, then names, then a
 * path entry, then registration. Removing an element takes it off its path's list but leaves its
 * storage in the arena.
 */
#include "levellib/xml/XMLDoc.h"

namespace ossar {

XMLDoc::XMLDoc() {
    // Being its own document lets the root take children and text through the inherited methods,
    // which demand one.
    document_ = this;
    nullNode_.document_ = this;
    nullNode_.valid_ = false;
}

Ref<XMLDoc> XMLDoc::Create(std::u16string_view rootName) {
    auto doc = New<XMLDoc>();
    doc->SetName(rootName);
    doc->pathEntry_ = doc->pathTable_.Root(rootName);
    doc->registerPath(doc.get());
    return doc;
}

String XMLDoc::Export(int32_t options) const {
    String out = u"<?xml";
    if (!version.empty()) out += u" version=\"" + version + u"\"";
    if (!encoding.empty()) out += u" encoding=\"" + encoding + u"\"";
    out += u"?>";
    if ((options & kNoLineFeeds) == 0) out += u"\n";
    return out + XMLNode::Export(options);
}

const std::list<XMLNode*>* XMLDoc::ElementsAtPath(std::u16string_view path) const {
    const XMLPathTable::Entry* entry = pathTable_.FindRoot(path);
    return entry ? &entry->elements : nullptr;
}

XMLNode* XMLDoc::allocate() { return &arena_.emplace_back(); }

Ref<const XMLNode::Names> XMLDoc::namesFor(std::u16string_view name) {
    // One slot per hash, overwritten on a clash; elements holding the old names keep them. The
    // match is case-sensitive, so "Item" and "item" get separate names.
    Ref<const Names>& cached = recentNames_[std::hash<std::u16string_view>{}(name) % kNameCacheSize];
    if (!cached || cached->name != name) cached = New<Names>(Names{String(name), toLower(name)});
    return cached;
}

XMLPathTable::Entry* XMLDoc::childPath(XMLPathTable::Entry* parentPath, std::u16string_view lowerName) {
    return pathTable_.Extend(parentPath, lowerName);
}

void XMLDoc::registerPath(XMLNode* element) {
    std::list<XMLNode*>& elements = element->pathEntry_->elements;
    element->pathLink_ = elements.insert(elements.end(), element);
    element->inPathTable_ = true;
}

void XMLDoc::unregisterPath(XMLNode* element) {
    if (!element->inPathTable_) return;
    element->pathEntry_->elements.erase(element->pathLink_);
    element->inPathTable_ = false;
}

}  // namespace ossar
