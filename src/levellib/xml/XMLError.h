// Where and why a parse failed.
#pragma once

#include <cstdint>

#include "levellib/runtime/Text.h"

namespace ossar {

class XMLError {
public:
    // "XMLError: <message> [line:<l>  column:<c>  offset:<o>]", negatives as "??"; empty when no error.
    String ToString() const;
    void Reset();

    bool error = false;
    String message;
    int32_t line = 0;
    int32_t column = 0;
    int32_t offset = 0;
};

}  // namespace ossar
