/*
 * Edits copies of strings and builds one from a raw buffer; the shell quoting relies on replace().
 */
#include "foundation/StringUtils.h"

#include <algorithm>
#include <cstring>

namespace StringUtils {

std::string replace(std::string text, const std::string& find, const std::string& replacement) {
    std::size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::string::npos) {
        text.replace(pos, find.size(), replacement);
        // Skips the inserted text: replacing a with ab turns aa into abab instead of looping
        // forever.
        pos += replacement.size();
    }
    return text;
}

std::string escapeShellString(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    // it's becomes 'it'\''s': close the quote, add an escaped one, open again.
    return "'" + replace(std::move(text), "'", "'\\''") + "'";
}

std::string trimWhitespace(std::string text) {
    static const std::string whitespace(" \t\n\r");
    const std::size_t first = text.find_first_not_of(whitespace);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(whitespace);
    return text.substr(first, last - first + 1);
}

std::string fromMaxSizeBuffer(const char* buffer, std::size_t maxSize) {
    // With size zero the buffer is not touched.
    if (maxSize == 0) return {};
    return std::string(buffer, strnlen(buffer, maxSize));
}

}  // namespace StringUtils
