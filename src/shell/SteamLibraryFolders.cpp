#include "shell/SteamLibraryFolders.h"

#include "foundation/StringUtils.h"

namespace qor {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::size_t skip(std::string_view line, std::size_t at, bool (*skipped)(char)) {
    while (at < line.size() && skipped(line[at])) ++at;
    return at;
}

// Where the quoted number that opens at the quote at open is followed by whitespace and a
// further quote: the position after that quote; npos otherwise.
std::size_t valueStartAfter(std::string_view line, std::size_t open) {
    std::size_t at = skip(line, open + 1, isDigit);
    if (at >= line.size() || line[at] != '"') return std::string_view::npos;
    at = skip(line, at + 1, isSpace);
    if (at >= line.size() || line[at] != '"') return std::string_view::npos;
    return at + 1;
}

// The last quote at or after start and before the next carriage return, or npos.
std::size_t valueEndFrom(std::string_view line, std::size_t start) {
    const std::size_t terminator = std::min(line.find('\r', start), line.size());
    if (terminator <= start) return std::string_view::npos;
    const std::size_t quote = line.rfind('"', terminator - 1);
    return quote != std::string_view::npos && quote >= start ? quote : std::string_view::npos;
}

}  // namespace

// Each quote is tried once as the opening quote, and a failed value search means no quote
// up to the carriage return, so no later try scans that stretch again.
std::optional<std::string> matchSteamLibraryLine(std::string_view line) {
    for (std::size_t open = line.find('"'); open != std::string_view::npos; open = line.find('"', open + 1)) {
        const std::size_t start = valueStartAfter(line, open);
        if (start == std::string_view::npos) continue;
        const std::size_t end = valueEndFrom(line, start);
        if (end != std::string_view::npos) return std::string(line.substr(start, end - start));
    }
    return std::nullopt;
}

std::vector<std::string> parseSteamLibraryFolders(const std::string& text) {
    std::vector<std::string> folders;
    const std::string_view all(text);
    for (std::size_t begin = 0; begin < all.size();) {
        const std::size_t end = std::min(all.find('\n', begin), all.size());
        if (auto value = matchSteamLibraryLine(all.substr(begin, end - begin))) {
            folders.push_back(StringUtils::replace(std::move(*value), "\\\\", "/"));
        }
        begin = end + 1;
    }
    return folders;
}

}  // namespace qor
