#pragma once

#include <string>
#include <vector>

namespace embedded {

// Bytes from hexadecimal text; other characters are skipped, and an odd last digit
// gives a byte with only its high half.
std::vector<char> hexDecode(const std::string& text);

}  // namespace embedded
