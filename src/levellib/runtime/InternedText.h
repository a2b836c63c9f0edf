// Interned text: one stored copy of each distinct text, kept for the life of the process, so
// that holders of names drawn from a small fixed set (image names) keep a view instead of a
// copy of their own.
#pragma once

#include <string_view>

namespace ossar {

// The stored copy equal to the text; its view stays valid until the process ends.
std::u16string_view InternText(std::u16string_view text);

}  // namespace ossar
