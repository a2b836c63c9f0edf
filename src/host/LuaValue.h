#pragma once

#include <cstdint>
#include <string>

namespace lua {

// A plain Lua value as the legacy wrapper exchanges it.
struct Value {
    enum Kind : std::int32_t { Nil = 0, Number = 1, String = 2, Boolean = 3, Function = 4, Other = 5 };

    std::int32_t kind = Nil;
    // A number's value; for a boolean, true when not 0.
    double number = 0.0;
    // A string's bytes.
    std::string text;

    // The text of a string, "true"/"false", a number with its trailing zeros cut down to
    // one decimal, and "nil" for every other kind.
    std::string getString() const;
};

}  // namespace lua
