#include "res/PackageFormat.h"

#include "foundation/Hash.h"
#include "foundation/Utilities.h"

namespace res::detail {

const std::string PackageFormat::headerMagic = "GMP0";

std::string PackageFormat::fileNameToHashable(const std::string& name) { return removeFileExtension(name); }

// Hashes the stem where it lies, without a copy: the mount hashes every record's name.
std::uint32_t PackageFormat::nameHash(const std::string& name) {
    return hash::dataHash32(name.data(), static_cast<std::uint32_t>(lengthWithoutExtension(name)));
}

std::uint8_t PackageFormat::nameHint(const std::string& name) {
    return static_cast<std::uint8_t>(nameHash(name) & 0xff);
}

}  // namespace res::detail
