#pragma once

#include <sstream>

// Process-wide scratch streams for converting between text and values.
// Not guarded: one thread at a time.
struct StringConvUtil {
    static std::istringstream istrm;
    static std::ostringstream ostrm;
};
