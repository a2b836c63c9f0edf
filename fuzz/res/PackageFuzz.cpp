// Opens arbitrary bytes as a package, counts the entries it cuts off, then looks names up,
// walks every entry and reads it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "res/Package.h"

namespace {

const std::string& scratchFile() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("gm-fuzz-package-" + std::to_string(getpid()) + ".gmp"))
            .string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    res::Package package;
    if (package.openFile(scratchFile())) {
        package.countCutOffEntries();
        for (const char* name : {"a.txt", "a", "dir/b.png", "sprite", "x.", ""}) {
            if (package.select(name)) package.getContentData();
        }
        std::vector<std::string> names;
        for (bool more = package.firstContent(); more; more = package.nextContent()) {
            package.getContentData();
            names.push_back(package.getContentId());
        }
        for (const auto& name : names) {
            if (package.select(name)) package.acquireContent();
        }
        package.getHash();
    }
    std::filesystem::remove(scratchFile());
    return 0;
}
