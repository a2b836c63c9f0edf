#pragma once

#include <exception>
#include <string>

#include "foundation/StackTrace.h"

// The system's exception for misuse and failed operations. what() is the text,
// ":\n" and the (empty) stack trace text.
class Error : public std::exception {
public:
    Error();
    explicit Error(std::string text);
    ~Error() override = default;

    const char* what() const noexcept override;
    const std::string& getErrorText() const { return errorText; }
    const StackTrace& getStackTrace() const { return stackTrace; }

private:
    StackTrace stackTrace;
    std::string errorText;
    mutable std::string whatText;
};
