// Attribute queries such as "type=1" or "@value=x&a=", parsed afresh for every lookup.
#pragma once

#include <vector>

#include "levellib/runtime/Text.h"

namespace ossar {

class XMLNode;

struct XMLAttributeQueryItem {
    String id;
    String value;
    bool hasValue = false;
    bool special = false;
};

class XMLAttributeQuery {
public:
    void Parse(std::u16string_view text);
    // Every item must pass; the empty query passes every node.
    bool Test(const XMLNode& node) const;

    const std::vector<XMLAttributeQueryItem>& items() const { return items_; }

private:
    std::vector<XMLAttributeQueryItem> items_;
};

}  // namespace ossar
