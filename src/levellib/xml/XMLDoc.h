// An XML document: the root element, the arena of its nodes, the null node and the path table.
#pragma once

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

    XMLNode nullNode_;
    std::deque<std::unique_ptr<XMLNode>> arena_;
    XMLPathTable pathTable_;
};

}  // namespace ossar
