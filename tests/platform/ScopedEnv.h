/*
 * The constructor saves the variable's current state before it applies the new one, and the
 * destructor puts that state back, so nested scopes unwind in reverse order.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old;
        apply(value);
    }
    ~ScopedEnv() { apply(previous); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    // Only the pointer is kept, so the caller's string must outlive the scope.
    const char* name;
    std::optional<std::string> previous;
};
