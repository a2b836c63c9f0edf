// The library's own XML reader: one pass, lenient about values, strict about names.
#pragma once

#include <cstdint>

#include "levellib/xml/XMLDoc.h"
#include "levellib/xml/XMLError.h"

namespace ossar {

enum XMLParseOptions : int32_t {
    kXMLTidyText = 1,       // trim text runs and collapse runs of spaces and tabs
    kXMLDropLineFeeds = 2,  // leave line feeds out of text
};

// The new document, or null on any error (described in `error` when given).
Ref<XMLDoc> ParseXML(std::u16string_view text, XMLError* error, int32_t options);

}  // namespace ossar
