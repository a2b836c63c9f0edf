/*
 * Rewrites a string byte by byte into printable ASCII.
 */
#include "net/steam/LogText.h"

#include <fmt/format.h>

namespace qor::steam {

std::string escapeForLog(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and break the
        // range test.
        const auto byte = static_cast<unsigned char>(c);
        // Doubling backslashes keeps a typed \x0a distinct from an escaped newline.
        if (c == '\\')
            escaped += "\\\\";
        else if (byte < 0x20 || byte > 0x7E)
            escaped += fmt::format("\\x{:02x}", byte);
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace qor::steam
