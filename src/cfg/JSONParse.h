#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <optional>
#include <string>

namespace cfg {

// Deepest nesting of arrays and objects that a parse accepts.
inline constexpr unsigned MAX_JSON_NESTING_DEPTH = 1000;

struct JSONParseError {
    std::string description;  // rapidjson's English text, or "The document is nested too deeply."
    std::size_t offset = 0;   // in bytes from the start
};

// Replaces the document by the parsed bytes, read as configuration files are: comments and
// trailing commas allowed, arrays and objects nested at most MAX_JSON_NESTING_DEPTH deep, so
// that neither the parser nor a later walk recurses without bound, numbers converted at full
// precision and refused when too large for a double. On failure the document is empty and the
// error says what and where.
std::optional<JSONParseError> parseJSON(rapidjson::Document& document, const char* data, std::size_t size);

}  // namespace cfg
