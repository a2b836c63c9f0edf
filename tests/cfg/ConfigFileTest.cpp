#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "cfg/BytesRead.h"
#include "cfg/ConfigFile.h"
#include "foundation/Error.h"
#include "support/TempFolder.h"

namespace {

// A file past the limit is refused before any of it is read, and the message gives its size;
// one at the limit reads whole. The files are sparse: they take no room on the disk.
TEST(ConfigFileTest, FilesPastTheLimitAreRefusedUnreadWithTheirSize) {
    testsupport::TempFolder dir;
    const std::string huge = dir.file("huge.json");
    const std::string atLimit = dir.file("limit.json");
    std::ofstream(huge).flush();
    std::ofstream(atLimit).flush();
    std::filesystem::resize_file(huge, std::uintmax_t{2} << 30);
    std::filesystem::resize_file(atLimit, cfg::MaxConfigFileSize);

    const std::uint64_t before = cfgtest::bytesReadSoFar();
    try {
        cfg::readConfigFile(huge, cfg::MaxConfigFileSize);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.getErrorText(),
                  "Failed to read " + huge + ": larger than 16777216 bytes (2147483648 bytes)");
    }
    EXPECT_LT(cfgtest::bytesReadSoFar() - before, 4096u);
    EXPECT_EQ(cfg::readConfigFile(atLimit, cfg::MaxConfigFileSize).size(), cfg::MaxConfigFileSize);
}

}  // namespace
