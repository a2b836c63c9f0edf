#pragma once

// Reading the repository's own files: the tests here compare what a game author reads and
// copies (docs/, examples/) with the sources, wherever in src/ a file lies today.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace reftest {

namespace fsys = std::filesystem;

inline const fsys::path sourceRoot{GM_SOURCE_DIR};

inline std::string readFile(const fsys::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every regular file below the folder whose name ends with one of the suffixes, sorted.
inline std::vector<fsys::path> filesBelow(const fsys::path& folder,
                                          const std::vector<std::string>& suffixes) {
    std::vector<fsys::path> found;
    for (const auto& entry : fsys::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        for (const std::string& suffix : suffixes)
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace reftest
