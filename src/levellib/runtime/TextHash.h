// The hash of text keys for hashed containers that are searched by a view of the text, so a
// look-up with a literal or a view builds no string of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace ossar {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>()(text); }
};

}  // namespace ossar
