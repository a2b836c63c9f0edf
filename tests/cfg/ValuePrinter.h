#pragma once

#include <ostream>

#include "cfg/Value.h"

namespace cfg {
// Readable failure messages for values in assertions.
inline void PrintTo(const Value& value, std::ostream* out) {
    *out << "{" << value.type << ", \"" << value.value << "\"}";
}
}  // namespace cfg
