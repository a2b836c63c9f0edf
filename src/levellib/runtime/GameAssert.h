// The runtime error of the game code and the assertion that raises it.
#pragma once

#include <stdexcept>

#include "levellib/runtime/Text.h"

namespace ossar {

// Ends the running game operation with its text; the library stays usable.
class GameError : public std::runtime_error {
public:
    explicit GameError(const String& text);
    const String& text() const { return text_; }

private:
    String text_;
};

// Raises GameError "Assertion failed!" (plus a space and the message when not empty).
void GameAssert(bool condition, const String& message = String());

}  // namespace ossar
