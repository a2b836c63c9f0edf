/*
 * Joins stored frame texts into lines; a generated trace has none.
 */
#include "foundation/StackTrace.h"

StackTrace StackTrace::generate(unsigned /*count*/) { return StackTrace(); }

const std::string& StackTrace::getFrame(std::size_t index) const {
    // Static, so the reference returned for an index out of range stays valid.
    static const std::string empty;
    if (index >= frames.size()) return empty;
    return frames[index];
}

std::string StackTrace::toString() const {
    std::string text;
    for (const auto& frame : frames) {
        text += frame;
        text += '\n';
    }
    return text;
}
