#pragma once

#include <string>
#include <string_view>

namespace qor::steam {

// Text that other users chose (names, connect texts, metadata) as it may go into a log
// line: control characters, backslashes and bytes above 0x7E as escapes.
std::string escapeForLog(std::string_view text);

}  // namespace qor::steam
