#include "levellib/xml/XMLDoc.h"

namespace ossar {

XMLDoc::XMLDoc() {
    document_ = this;
    nullNode_.document_ = this;
    nullNode_.valid_ = false;
}

Ref<XMLDoc> XMLDoc::Create(std::u16string_view rootName) {
    auto doc = New<XMLDoc>();
    doc->SetName(rootName);
    doc->path_ = String(rootName);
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

const std::list<XMLNode*>* XMLDoc::ElementsAtPath(const String& path) const {
    auto it = pathTable_.find(path);
    return it == pathTable_.end() ? nullptr : &it->second;
}

XMLNode* XMLDoc::allocate() {
    arena_.push_back(std::make_unique<XMLNode>());
    return arena_.back().get();
}

void XMLDoc::registerPath(XMLNode* element) {
    element->pathList_ = &pathTable_[element->path_];
    element->pathLink_ = element->pathList_->insert(element->pathList_->end(), element);
}

void XMLDoc::unregisterPath(XMLNode* element) {
    if (!element->pathList_) return;
    element->pathList_->erase(element->pathLink_);
    element->pathList_ = nullptr;
}

}  // namespace ossar
