// The bound of a search or retry loop in generation. Normal floors never reach one; when a
// floor does, the request ends with an error line and an empty level instead of hanging.
#pragma once

#include <cstdint>

#include "levellib/runtime/GameAssert.h"

namespace ossar {

class SearchBoundError : public GameError {
public:
    SearchBoundError(const String& search, int64_t limit);
};

// Counts the tries of one search and raises SearchBoundError once `limit` tries are used up.
class SearchBound {
public:
    SearchBound(const char16_t* search, int64_t limit) : search_(search), limit_(limit) {}
    void Try() {
        if (++tries_ > limit_) raise();
    }

private:
    [[noreturn]] void raise() const;

    const char16_t* search_;
    int64_t limit_;
    int64_t tries_ = 0;
};

}  // namespace ossar
