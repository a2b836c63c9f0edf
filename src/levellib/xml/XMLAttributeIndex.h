// Looks up a node's attributes by a name in any letter case through the map that holds them,
// ordered by the lower-cased names: the name is lowered as it is compared, without a copy, and a
// look-up makes no more comparisons than the map's tree is deep, whatever the names are.
#pragma once

#include <cstddef>
#include <map>
#include <string_view>

#include "levellib/xml/XMLAttribute.h"

namespace ossar {

class XMLAttributeIndex {
public:
    using Attributes = std::map<String, XMLAttribute, std::less<>>;

    // The attribute whose id is name lower-cased, or null. When comparisons is given, the number
    // of name comparisons made is added to it.
    static const XMLAttribute* Find(const Attributes& attributes, std::u16string_view name,
                                    size_t* comparisons = nullptr);
};

}  // namespace ossar
