// An XML document: the root element, the arena of its nodes, the null node and the path table.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string_view>

#include "levellib/xml/XMLNode.h"

namespace ossar {

class XMLDoc final : public XMLNode {
public:
    // A document whose root element has this name.
    static Ref<XMLDoc> Create(std::u16string_view rootName);
    XMLDoc();

    String Export(int32_t options) const override;

    XMLNode* NullNode() { return &nullNode_; }
    // Every element at this full path, in order of creation; null when none ever was.
    const std::list<XMLNode*>* ElementsAtPath(std::u16string_view path) const;

    String version;
    String encoding;

private:
    friend class XMLNode;
    XMLNode* allocate();
    XMLPathTable::Entry* childPath(XMLPathTable::Entry* parentPath, std::u16string_view lowerName);
    void registerPath(XMLNode* element);
    void unregisterPath(XMLNode* element);

    // The names of an element made in this document, shared with the elements made before under
    // the same name where a small cache still holds them: most elements repeat a few names.
    Ref<const Names> namesFor(std::u16string_view name);

    XMLNode nullNode_;
    // Nodes in place: a deque never moves what it holds as it grows.
    std::deque<XMLNode> arena_;
    XMLPathTable pathTable_;
    static constexpr size_t kNameCacheSize = 64;
    std::array<Ref<const Names>, kNameCacheSize> recentNames_{};
};

}  // namespace ossar
