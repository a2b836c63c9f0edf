// Opens arbitrary bytes as a package, counts the entries it cuts off, then looks names up,
// walks every entry and reads it. The count must not hide an entry that cannot be read: at
// most the walked entries whose name a look-up finds can be read.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

void checkCount(std::uint64_t counted, std::uint64_t cutOff, std::uint64_t walked, std::uint64_t found) {
    const bool hidesLoss = counted > found && cutOff < counted - found;
    if (hidesLoss || cutOff > std::max<std::uint64_t>(counted, 1)) {
        std::fprintf(stderr, "Cut-off count %llu for %llu entries: %llu walked, %llu found\n",
                     static_cast<unsigned long long>(cutOff), static_cast<unsigned long long>(counted),
                     static_cast<unsigned long long>(walked), static_cast<unsigned long long>(found));
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    res::Package package;
    if (package.openFile(scratchFile())) {
        const std::uint32_t cutOff = package.countCutOffEntries();
        for (const char* name : {"a.txt", "a", "dir/b.png", "sprite", "x.", ""}) {
            if (package.select(name)) package.getContentData();
        }
        std::vector<std::string> names;
        for (bool more = package.firstContent(); more; more = package.nextContent()) {
            package.getContentData();
            names.push_back(package.getContentId());
        }
        std::uint64_t found = 0;
        for (const auto& name : names) {
            if (package.hasContent(name)) ++found;
            if (package.select(name)) package.acquireContent();
        }
        checkCount(package.getContentCount(), cutOff, names.size(), found);
        package.getHash();
    }
    std::filesystem::remove(scratchFile());
    return 0;
}
