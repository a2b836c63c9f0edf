#pragma once

#include <cstddef>
#include <string>

namespace StringUtils {

// Every occurrence of find (not empty) replaced, left to right; inserted text is not searched again.
std::string replace(std::string text, const std::string& find, const std::string& replacement);
// One single-quoted word for a POSIX shell; NUL bytes are dropped.
std::string escapeShellString(std::string text);
// Strips leading and trailing space, tab, line feed and carriage return.
std::string trimWhitespace(std::string text);
// The characters before the first NUL, at most maxSize of them.
std::string fromMaxSizeBuffer(const char* buffer, std::size_t maxSize);

}  // namespace StringUtils
