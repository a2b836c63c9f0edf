#pragma once

#include <string>

// Console input and output; none of it has an effect on this platform.
class Console {
public:
    enum Color { Black, Blue, Green, Cyan, Red, Magenta, Yellow, White };

    static void init() {}
    static bool hasLine() { return false; }
    static std::string getLine() { return {}; }
    static void setTitle(const std::string&) {}
    static void setColor(Color, bool) {}
    static void setBackColor(Color, bool) {}
};
