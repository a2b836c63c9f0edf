#pragma once

#include <cstdint>
#include <string>

// A small holder of an error code and its text; both may be set on a const object.
class StringError {
public:
    std::string getErrorString() const { return errorText; }
    int32_t getErrorId() const { return errorId; }
    void error(int32_t code, std::string text) const {
        errorText = std::move(text);
        errorId = code;
    }

private:
    mutable std::string errorText;
    mutable int32_t errorId = 0;
};
