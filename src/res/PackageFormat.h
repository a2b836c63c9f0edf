#pragma once

#include <cstdint>
#include <string>

namespace res::detail {

// Layout rules shared by the package writer and reader. A package is a 1032-byte
// header ("GMP0", entry count, 256 absolute offsets indexed by name hint) followed by
// entry records ordered by (hint, hash). All integers are little-endian.
struct PackageFormat {
    static const std::string headerMagic;
    // Offset of the first entry record: magic, count and the 256-entry hint index.
    static constexpr std::uint32_t headerSize = 4 + 4 + 256 * 4;

    // The name without its last extension; the hash ignores extensions.
    static std::string fileNameToHashable(const std::string& name);
    static std::uint32_t nameHash(const std::string& name);
    static std::uint8_t nameHint(const std::string& name);
};

}  // namespace res::detail
