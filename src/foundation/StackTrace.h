#pragma once

#include <string>
#include <vector>

// An ordered list of frame descriptions. Capturing yields no frames on this
// platform, but the text form is still part of an error's what().
class StackTrace {
public:
    using const_iterator = std::vector<std::string>::const_iterator;

    static StackTrace generate(unsigned count);

    const_iterator begin() const { return frames.begin(); }
    const_iterator end() const { return frames.end(); }
    std::size_t getFrameCount() const { return frames.size(); }
    const std::string& getFrame(std::size_t index) const;
    std::string toString() const;

private:
    std::vector<std::string> frames;
};
