#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace cfgtest {

// Bytes this process has read through system calls so far.
inline std::uint64_t bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return 0;
}

}  // namespace cfgtest
