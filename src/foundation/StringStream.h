#pragma once

#include <mutex>
#include <ostream>
#include <sstream>
#include <string>

// A text buffer that several threads may write to; every operation holds its mutex.
class StringStream {
public:
    StringStream();
    explicit StringStream(std::ostream& target);
    ~StringStream();

    StringStream(const StringStream&) = delete;
    StringStream& operator=(const StringStream&) = delete;

    std::string str() const;
    void str(const std::string& text);
    // Returns the collected text and replaces it with the given one in one step.
    std::string exchange(const std::string& text);
    void clear();

    template <typename T>
    StringStream& operator<<(const T& value) {
        std::lock_guard lock(mutex);
        stream << value;
        return *this;
    }

    static StringStream Cout;

private:
    mutable std::mutex mutex;
    std::ostringstream stream;
    std::ostream* target = nullptr;
};
