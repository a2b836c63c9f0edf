// Locale-free text-to-number conversions of the game code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ossar {

// Like atoi (leading white space, optional sign, decimal digits up to the first other
// character, no digits gives 0), but clamped to the int32 range instead of overflowing.
int32_t parseIntClamped(std::string_view text);
// Like atof in the C locale, whatever locale the host process has set.
double parseDoubleC(const std::string& text);
// Like the C format "%.17lg" with ".0" appended when the text holds neither "." nor "e".
std::string formatFloat17(double value);

}  // namespace ossar
