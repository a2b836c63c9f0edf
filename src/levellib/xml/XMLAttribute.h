// One attribute of an XML element: its key is the lower-cased name.
#pragma once

#include "levellib/runtime/Text.h"

namespace ossar {

class XMLAttribute {
public:
    String value;
    String id;    // the name lower-cased, also the map key
    String name;  // as last written
};

}  // namespace ossar
