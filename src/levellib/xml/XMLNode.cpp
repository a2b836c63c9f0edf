/*
 * Keeps a tree of elements and text nodes and answers lookups on it through child lists or the
 * document's path table. An element's value is the joined text of its direct text children, so the
 * methods that add, change or drop text nodes also update the value. New elements get names, a
 * path entry and a registration before they are linked under their parent. Removal undoes this for
 * a whole subtree but frees no node: old pointers stay readable yet belong to no document. Failed
 * child lookups return a null node, while adding where nothing can be added returns plain null.
 */
#include "levellib/xml/XMLNode.h"

#include <iterator>

#include "levellib/runtime/Numbers.h"
#include "levellib/xml/XMLAttributeIndex.h"
#include "levellib/xml/XMLAttributeQuery.h"
#include "levellib/xml/XMLDoc.h"

namespace ossar {

XMLNode* DetachedNullNode() {
    static XMLDoc owner;
    return owner.NullNode();
}

namespace {

XMLAttributeQuery parseQuery(std::u16string_view text) {
    XMLAttributeQuery query;
    query.Parse(text);
    return query;
}

Ref<XMLNode::NodeList> orNew(Ref<XMLNode::NodeList> list) { return list ? list : New<XMLNode::NodeList>(); }

std::string lowBytesPrefix(const String& value, size_t limit) {
    return narrowLowBytes(std::u16string_view(value).substr(0, limit));
}
}  // namespace

const String& XMLNode::GetName() const {
    static const String none;
    return names_ ? names_->name : none;
}

const String& XMLNode::GetLowerName() const {
    static const String none;
    return names_ ? names_->lower : none;
}

XMLNode* XMLNode::nullNode() const { return document_ ? document_->NullNode() : DetachedNullNode(); }

// Takes the first match in child order and parses the query once, ahead of the loop. A text node
// carries the names of its parent, so with includeText a search for "a" below element "a" finds
// its text.
XMLNode* XMLNode::findChild(std::u16string_view name, std::u16string_view query, bool useQuery,
                            bool includeText) {
    const LoweredText lowered(name);
    XMLAttributeQuery parsed;
    if (useQuery) parsed.Parse(query);
    for (XMLNode* child : children_) {
        if (child->isText_ && !includeText) continue;
        if (child->GetLowerName() != lowered.view()) continue;
        if (useQuery && !parsed.Test(*child)) continue;
        return child;
    }
    return nullNode();
}

XMLNode* XMLNode::GetChild(std::u16string_view name, bool includeText) {
    return findChild(name, {}, false, includeText);
}

XMLNode* XMLNode::GetChildMatching(std::u16string_view name, std::u16string_view query, bool includeText) {
    return findChild(name, query, true, includeText);
}

XMLNode* XMLNode::GetFirstChild(bool includeText) {
    for (XMLNode* child : children_) {
        if (includeText || !child->isText_) return child;
    }
    return nullNode();
}

bool XMLNode::HasChildren(bool includeText) const {
    for (const XMLNode* child : children_) {
        if (includeText || !child->isText_) return true;
    }
    return false;
}

XMLNode* XMLNode::GetChildAtPath(std::u16string_view relativePath) {
    return GetChildAtPathMatching(relativePath, {});
}

// Asks the path table instead of walking the tree, so the hit is the earliest created element at
// that full path that passes the query. The table groups by path, not by parent: siblings of the
// same name share one list. A node taken out of its document has no table and gets the detached
// null node.
XMLNode* XMLNode::GetChildAtPathMatching(std::u16string_view relativePath, std::u16string_view query) {
    if (relativePath.empty() || !document_) return nullNode();
    const XMLPathTable::Entry* entry = document_->pathTable_.Find(pathEntry_, relativePath);
    if (!entry) return nullNode();
    const XMLAttributeQuery parsed = parseQuery(query);
    for (XMLNode* element : entry->elements) {
        if (parsed.Test(*element)) return element;
    }
    return nullNode();
}

Ref<XMLNode::NodeList> XMLNode::GetChildren(std::u16string_view name, Ref<NodeList> list, bool includeText) {
    // Results go behind whatever the caller's list already holds; without a list a new one is
    // made.
    list = orNew(std::move(list));
    if (name.empty()) return list;
    const String lowered = toLower(name);
    for (XMLNode* child : children_) {
        if ((includeText || !child->isText_) && child->GetLowerName() == lowered) list->push_back(child);
    }
    return list;
}

Ref<XMLNode::NodeList> XMLNode::GetAllChildren(Ref<NodeList> list, bool includeText) {
    list = orNew(std::move(list));
    for (XMLNode* child : children_) {
        if (includeText || !child->isText_) list->push_back(child);
    }
    return list;
}

Ref<XMLNode::NodeList> XMLNode::GetChildElements() { return GetAllChildren(nullptr, false); }

Ref<XMLNode::NodeList> XMLNode::GetChildrenMatching(std::u16string_view name, std::u16string_view query,
                                                    Ref<NodeList> list, bool includeText) {
    list = orNew(std::move(list));
    if (name.empty() && query.empty()) return list;
    const String lowered = toLower(name);
    const XMLAttributeQuery parsed = parseQuery(query);
    for (XMLNode* child : children_) {
        if (child->isText_ && !includeText) continue;
        if (!name.empty() && child->GetLowerName() != lowered) continue;
        if (parsed.Test(*child)) list->push_back(child);
    }
    return list;
}

const XMLAttribute* XMLNode::FindAttribute(std::u16string_view name) const {
    return XMLAttributeIndex::Find(attributes_, name);
}

bool XMLNode::HasAttribute(std::u16string_view name) const { return FindAttribute(name) != nullptr; }

String XMLNode::GetAttribute(std::u16string_view name) const { return GetAttribute(name, String()); }

String XMLNode::GetAttribute(std::u16string_view name, const String& defaultValue) const {
    const XMLAttribute* attribute = FindAttribute(name);
    return attribute ? attribute->value : defaultValue;
}

int32_t XMLNode::GetAttributeInt(std::u16string_view name, int32_t defaultValue) const {
    const XMLAttribute* attribute = FindAttribute(name);
    // The default covers a missing attribute only; one that is present but holds no number reads
    // as 0.
    return attribute ? parseIntClamped(lowBytesPrefix(attribute->value, 63)) : defaultValue;
}

bool XMLNode::GetAttributeBool(std::u16string_view name, bool defaultValue) const {
    const XMLAttribute* attribute = FindAttribute(name);
    if (!attribute) return defaultValue;
    // So "TRUE", "1" and "1x" are true, while "yes" is false even when the default is true.
    return equalsLowered(attribute->value, u"true") ||
           parseIntClamped(lowBytesPrefix(attribute->value, 63)) == 1;
}

float XMLNode::GetAttributeFloat(std::u16string_view name, float defaultValue) const {
    const XMLAttribute* attribute = FindAttribute(name);
    return attribute ? static_cast<float>(parseDoubleC(lowBytesPrefix(attribute->value, 255))) : defaultValue;
}

void XMLNode::SetAttribute(std::u16string_view name, const String& value) {
    if (!valid_) return;
    // Counts writes, not changes: setting the same value again still moves it.
    ++attributeEdits_;
    String key = toLower(name);
    // The map gets a copy of the key, so key can still be moved into id below. A second write
    // under another spelling, "Type" then "type", keeps the one entry and takes the newer spelling
    // for export.
    auto [entry, added] = attributes_.try_emplace(key);
    XMLAttribute& attribute = entry->second;
    if (added) attribute.id = std::move(key);
    attribute.name = String(name);
    attribute.value = value;
}

void XMLNode::SetAttributeInt(std::u16string_view name, int32_t value) { SetAttribute(name, fromInt(value)); }

void XMLNode::SetAttributeBool(std::u16string_view name, bool value) {
    SetAttribute(name, value ? u"1" : u"0");
}

void XMLNode::SetAttributeFloat(std::u16string_view name, float value) {
    SetAttribute(name, widen(formatFloat17(static_cast<double>(value))));
}

void XMLNode::RemoveAttribute(std::u16string_view name) {
    if (!valid_ || attributes_.erase(toLower(name)) == 0) return;
    ++attributeEdits_;
}

// Returns the child registered but not yet in children_; the caller must link it. Names come
// before the path entry, which is found by the lowered name, and the entry before registration,
// which adds the child to that entry's list.
XMLNode* XMLNode::newChildElement(std::u16string_view name) {
    XMLNode* child = document_->allocate();
    child->document_ = document_;
    child->parent_ = this;
    child->names_ = document_->namesFor(name);
    child->pathEntry_ = document_->childPath(pathEntry_, child->GetLowerName());
    document_->registerPath(child);
    return child;
}

void XMLNode::linkChild(XMLNode* child) {
    children_.push_back(child);
    // The saved position makes unlinking and sibling steps constant-time; list iterators survive
    // changes to other entries.
    child->childLink_ = std::prev(children_.end());
}

void XMLNode::unlinkChild(XMLNode* child) { children_.erase(child->childLink_); }

XMLNode* XMLNode::AddChild(std::u16string_view name, std::u16string_view attributeQuery,
                           std::u16string_view value) {
    if (!accepts()) return nullptr;
    XMLNode* child = newChildElement(name);
    // Runs for an empty value too, so the new element starts with one text node, perhaps empty.
    child->AddText(value);
    if (!attributeQuery.empty()) {
        const XMLAttributeQuery query = parseQuery(attributeQuery);
        for (const auto& item : query.items()) child->SetAttribute(item.id, item.value);
    }
    linkChild(child);
    return child;
}

XMLNode* XMLNode::AddText(std::u16string_view text) {
    if (!accepts()) return nullptr;
    // Joined here but kept apart below: adding "a" then "b" gives the value "ab" and two text
    // nodes.
    value_ += text;
    XMLNode* node = document_->allocate();
    node->document_ = document_;
    node->parent_ = this;
    node->isText_ = true;
    node->names_ = names_;
    node->value_ = String(text);
    linkChild(node);
    return node;
}

// A shallow copy takes the attributes and the joined text, as one text node. Line, column and
// offset are not carried over.
XMLNode* XMLNode::AddChildCopy(XMLNode* source, bool deep) {
    if (!accepts() || !source || !source->valid_) return nullptr;
    if (source->isText_) return AddText(source->value_);
    // Take the whole source subtree first, so that copying into it cannot feed itself.
    struct Item {
        const XMLNode* source;
        size_t parent;
    };
    // Breadth first, with the parent's index beside each node. For a holding b and c, and b
    // holding d, the order is a, b, c, d with parents 0, 0, 0, 1 (the first is unused), so a
    // parent is copied before its children need it.
    std::vector<Item> order{{source, 0}};
    for (size_t i = 0; deep && i < order.size(); ++i) {
        for (const XMLNode* child : order[i].source->children_) order.push_back({child, i});
    }
    std::vector<XMLNode*> made(order.size(), nullptr);
    for (size_t i = 0; i < order.size(); ++i) {
        XMLNode* target = i == 0 ? this : made[order[i].parent];
        const XMLNode* src = order[i].source;
        if (src->isText_) {
            made[i] = target->AddText(src->value_);
            continue;
        }
        // Not AddChild, which would put an extra empty text node in front of the copied ones.
        XMLNode* element = target->newChildElement(src->GetName());
        for (const auto& [key, attribute] : src->attributes_)
            element->SetAttribute(attribute.name, attribute.value);
        target->linkChild(element);
        if (!deep) element->AddText(src->value_);
        made[i] = element;
    }
    return made[0];
}

void XMLNode::rebuildValue() {
    value_.clear();
    for (const XMLNode* child : children_) {
        if (child->isText_) value_ += child->value_;
    }
}

// On an element this drops the direct text nodes, keeps the child elements and puts one new text
// node last: text x, element b, text y set to "z" becomes b, then z. On a text node it changes the
// text in place, and the parent joins its value anew.
void XMLNode::SetValue(std::u16string_view text) {
    if (!valid_) return;
    if (isText_) {
        value_ = String(text);
        if (parent_) parent_->rebuildValue();
        return;
    }
    if (!accepts()) return;
    for (auto it = children_.begin(); it != children_.end();) {
        XMLNode* child = *it;
        if (!child->isText_) {
            ++it;
            continue;
        }
        it = children_.erase(it);
        child->parent_ = nullptr;
        child->document_ = nullptr;
    }
    value_.clear();
    AddText(text);
}

void XMLNode::RemoveChild(XMLNode* child) {
    if (!valid_ || !child || child->parent_ != this) return;
    // The subtree is gathered before anything is cut, since the second loop empties the child
    // lists that lead to it.
    std::vector<XMLNode*> subtree{child};
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (XMLNode* grandchild : subtree[i]->children_) subtree.push_back(grandchild);
    }
    unlinkChild(child);
    for (XMLNode* node : subtree) {
        // Needs document_, so it comes before the links are cleared.
        if (!node->isText_ && node->document_) node->document_->unregisterPath(node);
        node->children_.clear();
        node->parent_ = nullptr;
        node->document_ = nullptr;
    }
    if (child->isText_) rebuildValue();
}

String XMLNode::GetPath() const { return pathEntry_ ? XMLPathTable::PathText(pathEntry_) : String(); }

// Makes a new pair, since other elements and text nodes may share the old one and must keep it.
void XMLNode::SetName(std::u16string_view name) { names_ = New<Names>(Names{String(name), toLower(name)}); }

XMLNode* XMLNode::NextSibling() const {
    // Without a parent, childLink_ points into no sibling list. Running out of siblings gives
    // plain null, not the null node.
    if (!parent_) return nullptr;
    auto it = std::next(childLink_);
    return it == parent_->children_.end() ? nullptr : *it;
}

XMLNode* XMLNode::PreviousSibling() const {
    if (!parent_ || childLink_ == parent_->children_.begin()) return nullptr;
    return *std::prev(childLink_);
}

bool XMLNode::hasElementChild() const { return HasChildren(false); }

// Walks with its own stack, so a deep tree does not deepen the call stack. By default, element a
// holding b with text x comes out as "<a>", then a tab and "<b>x</b>", then "</a>", each ended by
// a line feed.
String XMLNode::Export(int32_t options) const {
    const bool indent = (options & kNoIndent) == 0;
    const bool lineFeeds = (options & kNoLineFeeds) == 0;
    String out;
    struct Frame {
        const XMLNode* node;
        size_t depth;
        std::list<XMLNode*>::const_iterator next;
    };
    std::vector<Frame> stack;
    auto endLine = [&] {
        out += u">";
        if (lineFeeds) out += u"\n";
    };
    auto open = [&](const XMLNode* node, size_t depth) {
        if (node->isText_) {
            out += node->value_;
            return;
        }
        if (indent) out.append(depth, u'\t');
        out += u"<" + node->GetName();
        for (const auto& [key, attribute] : node->attributes_)
            out += u" " + attribute.name + u"=\"" + attribute.value + u"\"";
        if (node->hasElementChild()) {
            out += u">";
            if (lineFeeds) out += u"\n";
            stack.push_back({node, depth, node->children_.begin()});
            return;
        }
        // An empty b becomes "<b />" with kShortEmpty and "<b></b>" without it.
        if (node->value_.empty() && (options & kShortEmpty) != 0) {
            out += u" /";
        } else {
            out += u">";
            for (const XMLNode* child : node->children_) out += child->value_;
            out += u"</" + node->GetName();
        }
        endLine();
    };
    open(this, 0);
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.node->children_.end()) {
            if (indent) out.append(frame.depth, u'\t');
            out += u"</" + frame.node->GetName();
            stack.pop_back();
            endLine();
            continue;
        }
        // The step to the next child is taken before open, which may push a frame and leave the
        // reference to this one dangling.
        const XMLNode* child = *frame.next++;
        open(child, frame.depth + 1);
    }
    return out;
}

}  // namespace ossar
