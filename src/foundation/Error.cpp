/*
 * Captures the stack trace on construction; what() joins it to the text on demand and caches the
 * string, keeping the returned pointer valid.
 */
#include "foundation/Error.h"

#include <utility>

Error::Error() : Error(std::string("Error")) {}

Error::Error(std::string text) : stackTrace(StackTrace::generate(0)), errorText(std::move(text)) {}

const char* Error::what() const noexcept {
    if (whatText.empty()) {
        if (!errorText.empty()) whatText = errorText + ":\n";
        whatText += stackTrace.toString();
    }
    return whatText.c_str();
}
