/*
 * Guards one text buffer with a mutex, taken by each operation that touches the text or its state.
 */
#include "foundation/StringStream.h"

#include <iostream>

StringStream StringStream::Cout(std::cout);

StringStream::StringStream() : stream(std::ios::out) {}

StringStream::StringStream(std::ostream& target) : stream(std::ios::out), target(&target) {}

StringStream::~StringStream() = default;

std::string StringStream::str() const {
    std::lock_guard lock(mutex);
    return stream.str();
}

void StringStream::str(const std::string& text) {
    std::lock_guard lock(mutex);
    stream.str(text);
}

std::string StringStream::exchange(const std::string& text) {
    std::lock_guard lock(mutex);
    // Reads the buffer directly, as calling str() here would lock the same mutex twice.
    std::string previous = stream.str();
    stream.str(text);
    return previous;
}

void StringStream::clear() {
    std::lock_guard lock(mutex);
    // Resets the error flags only; the text stays.
    stream.clear();
}
