#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// The library folders listed in the text of a Steam "libraryfolders.vdf" file: from each
// line that pairs a quoted number with a quoted path, the path, every pair of
// backslashes turned into "/".
std::vector<std::string> parseSteamLibraryFolders(const std::string& text);

// The first match in one line of: whitespace, a quoted number (digits only, maybe none),
// whitespace, a quote, and the text up to the last quote before the next carriage
// return. That text, or nothing. Linear in the line's length.
std::optional<std::string> matchSteamLibraryLine(std::string_view line);

}  // namespace qor
