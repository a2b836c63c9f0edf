// The XML document model: elements and text nodes owned by their document.
//
// Names compare lower-cased; lookups that find nothing return the document's null node (never
// null), on which getters give their defaults and setters do nothing. Nodes live in their
// document's arena, so a node returned by a lookup stays valid as long as its document.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"
#include "levellib/xml/XMLAttribute.h"
#include "levellib/xml/XMLPathTable.h"

namespace ossar {

class XMLDoc;
class XMLNode;

// The null node of nodes that belong to no document (and of lookups without a document).
XMLNode* DetachedNullNode();

class XMLNode {
public:
    using NodeList = std::vector<XMLNode*>;
    enum ExportOptions : int32_t { kNoIndent = 1, kNoLineFeeds = 2, kShortEmpty = 4 };

    XMLNode() = default;
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;
    virtual ~XMLNode() = default;

    // Lookups among children.
    XMLNode* GetChild(std::u16string_view name, bool includeText = false);
    XMLNode* GetChildMatching(std::u16string_view name, std::u16string_view query, bool includeText = false);
    XMLNode* GetFirstChild(bool includeText = false);
    bool HasChildren(bool includeText = false) const;
    XMLNode* GetChildAtPath(std::u16string_view relativePath);
    XMLNode* GetChildAtPathMatching(std::u16string_view relativePath, std::u16string_view query);
    Ref<NodeList> GetChildren(std::u16string_view name, Ref<NodeList> list = nullptr,
                              bool includeText = false);
    Ref<NodeList> GetAllChildren(Ref<NodeList> list = nullptr, bool includeText = false);
    Ref<NodeList> GetChildElements();
    // An empty name matches every name (but an empty name and query add nothing).
    Ref<NodeList> GetChildrenMatching(std::u16string_view name, std::u16string_view query,
                                      Ref<NodeList> list = nullptr, bool includeText = false);
    const String& GetName() const;
    const String& GetValue() const { return value_; }

    // Attributes.
    String GetAttribute(std::u16string_view name) const;
    String GetAttribute(std::u16string_view name, const String& defaultValue) const;
    bool HasAttribute(std::u16string_view name) const;
    const XMLAttribute* FindAttribute(std::u16string_view name) const;
    // Like atoi on the first 63 characters (low bytes), clamped to the int32 range.
    int32_t GetAttributeInt(std::u16string_view name, int32_t defaultValue = 0) const;
    // "true" in any letter case, or an integer reading of exactly 1.
    bool GetAttributeBool(std::u16string_view name, bool defaultValue = false) const;
    // Like atof on the first 255 characters (low bytes), then rounded to single precision.
    float GetAttributeFloat(std::u16string_view name, float defaultValue = 0.0f) const;
    void SetAttribute(std::u16string_view name, const String& value);
    void SetAttribute(std::u16string_view name, const char16_t* value) { SetAttribute(name, String(value)); }
    void SetAttribute(std::u16string_view name) { SetAttribute(name, String()); }
    void SetAttributeInt(std::u16string_view name, int32_t value);
    void SetAttributeBool(std::u16string_view name, bool value);
    void SetAttributeFloat(std::u16string_view name, float value);
    void RemoveAttribute(std::u16string_view name);
    const std::map<String, XMLAttribute, std::less<>>& Attributes() const { return attributes_; }
    // Moves on every attribute set or removed: what was read from the attributes at one count
    // still holds while the count is the same.
    uint64_t AttributeEdits() const { return attributeEdits_; }

    // Building and changing the tree.
    XMLNode* AddChild(std::u16string_view name, std::u16string_view attributeQuery = {},
                      std::u16string_view value = {});
    XMLNode* AddText(std::u16string_view text);
    XMLNode* AddChildCopy(XMLNode* source, bool deep);
    void SetValue(std::u16string_view text);
    void RemoveChild(XMLNode* child);
    void SetName(std::u16string_view name);

    virtual String Export(int32_t options) const;

    bool IsValid() const { return valid_; }
    bool IsText() const { return isText_; }
    XMLDoc* GetDocument() const { return document_; }
    XMLNode* GetParent() const { return parent_; }
    const std::list<XMLNode*>& Children() const { return children_; }
    XMLNode* NextSibling() const;
    XMLNode* PreviousSibling() const;
    const String& GetLowerName() const;
    // Elements: the names from the root down, joined by "/" (the root's name as given, the
    // others lower-cased); text nodes: "".
    String GetPath() const;
    int32_t line = 0;
    int32_t column = 0;
    int32_t offset = 0;

protected:
    friend class XMLDoc;
    XMLNode* nullNode() const;
    bool accepts() const { return valid_ && !isText_ && document_ != nullptr; }
    XMLNode* newChildElement(std::u16string_view name);
    void linkChild(XMLNode* child);
    void unlinkChild(XMLNode* child);
    void rebuildValue();
    bool hasElementChild() const;
    XMLNode* findChild(std::u16string_view name, std::u16string_view query, bool useQuery, bool includeText);

    // Declared first, so that they fill the padding after the public position fields.
    bool isText_ = false;
    bool valid_ = true;
    bool inPathTable_ = false;
    XMLDoc* document_ = nullptr;
    XMLNode* parent_ = nullptr;
    // The name as written and lower-cased, shared: a text node holds its parent's names as
    // they were when it was added, without a copy of its own. Null for the null node.
    struct Names {
        String name;
        String lower;
    };
    Ref<const Names> names_;
    String value_;
    // By lower-cased name; looked up through XMLAttributeIndex by a name in any case, without a copy.
    std::map<String, XMLAttribute, std::less<>> attributes_;
    uint64_t attributeEdits_ = 0;
    std::list<XMLNode*> children_;
    std::list<XMLNode*>::iterator childLink_;
    XMLPathTable::Entry* pathEntry_ = nullptr;  // null: the empty path
    std::list<XMLNode*>::iterator pathLink_;
};

}  // namespace ossar
