#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "foundation/Utilities.h"
#include "res/PackageCompiler.h"
#include "support/TempFolder.h"

namespace res::testing {

using testsupport::TempFolder;

// One entry record as it lies in a package file.
struct RawRecord {
    std::uint32_t offset = 0;
    std::string name;
    std::uint8_t reserved = 0;
    std::uint8_t compressed = 0;
    std::uint32_t storedSize = 0;
};

inline std::uint32_t readU32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

inline void writeU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Parses the records of a well-formed package file independently of the reader.
inline std::vector<RawRecord> parseRecords(const std::string& bytes) {
    std::vector<RawRecord> records;
    for (std::size_t at = 1032; at + 8 <= bytes.size();) {
        RawRecord record;
        record.offset = static_cast<std::uint32_t>(at);
        std::uint16_t length = 0;
        std::memcpy(&length, bytes.data() + at, 2);
        record.name = bytes.substr(at + 2, length);
        record.reserved = static_cast<std::uint8_t>(bytes[at + 2 + length]);
        record.compressed = static_cast<std::uint8_t>(bytes[at + 3 + length]);
        record.storedSize = readU32(bytes, at + 4 + length);
        records.push_back(record);
        at += 8 + length + record.storedSize;
    }
    return records;
}

// Writes the given files below a fresh source folder and compiles them into a package.
class PackageBuilder {
public:
    using Files = std::map<std::string, std::string>;

    PackageBuilder() = default;
    PackageBuilder(std::initializer_list<Files::value_type> entries) : files(entries) {}

    // Compiles into folder/name; returns the package path, or "" when compiling failed.
    std::string build(const std::string& name = "test.gmp", bool permissive = false,
                      std::vector<std::string> extraNames = {}) {
        createDirectory(folder / "src");
        std::vector<std::string> names = std::move(extraNames);
        for (const auto& [fileName, content] : files) {
            createDirectory(removeFileName(folder / ("src/" + fileName)), true);
            writeStringToFile(folder / ("src/" + fileName), content);
            names.push_back(fileName);
        }
        PackageCompiler compiler;
        compiler.setSourcePath(folder / "src");
        compiler.setSourceFiles(std::move(names));
        compiler.setPackageFile(folder / name);
        compiler.setPermissive(permissive);
        compiler.setThreadCount(threads);
        compiler.setLogCallback([this](Logger::Level level, const std::string& message) {
            messages.emplace_back(static_cast<int>(level), message);
        });
        return compiler.compile() ? folder / name : std::string();
    }

    Files files;
    // One thread keeps the build on the test's thread.
    unsigned threads = 1;
    TempFolder folder;
    std::vector<std::pair<int, std::string>> messages;
};

}  // namespace res::testing
