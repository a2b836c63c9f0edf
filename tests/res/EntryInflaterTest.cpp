/*
 * Checks that the inflater yields the same bytes as zlib for the compressed entries of a package,
 * and fails on damaged blocks where zlib fails. A compressed block is a four-byte length followed
 * by the compressed data. Each test uses one inflater for all its blocks, so state left behind by
 * one block would disturb the next.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/Zlib.h"
#include "res/EntryInflater.h"
#include "res/Package.h"
#include "res/PackageHelpers.h"

namespace res {
namespace {

using Bytes = std::vector<char>;
using testing::PackageBuilder;
using testing::parseRecords;

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// The number varies from line to line (0, 919, 838), so the text is not one short repeat. The loop
// may overshoot, and the cut gives the exact size.
std::string words(std::size_t size) {
    std::string text;
    for (unsigned i = 0; text.size() < size; ++i)
        text += "tile " + std::to_string(i * 7919 % 1000) + " sprite\n";
    return text.substr(0, size);
}

// Contents from raw (ratio 1) to runs that inflate a thousandfold, past every guess.
const PackageBuilder::Files contents{
    {"empty.txt", ""},
    {"short.txt", std::string(99, 's')},
    {"least.txt", std::string(100, 'l')},
    {"words.lua", words(300000)},
    {"noise.bin", randomBytes(200000, 1)},
    {"zeros.raw", std::string(3000000, '\0')},
    {"mixed.dat", words(50000) + randomBytes(50000, 2) + std::string(400000, 'x')},
};

TEST(EntryInflater, AgreesWithZlibForEveryEntryOfAPackage) {
    PackageBuilder builder;
    builder.files = contents;
    const std::string path = builder.build();
    ASSERT_FALSE(path.empty());
    const std::string bytes = readFileToString(path);
    EntryInflater inflater;
    int compressed = 0;
    for (const auto& record : parseRecords(bytes)) {
        SCOPED_TRACE(record.name);
        // The data follows 8 bytes and the name: for least.txt, nine characters long, it starts 17
        // bytes after the record's offset.
        const std::size_t start = record.offset + 8 + record.name.size();
        const Bytes stored(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                           bytes.begin() + static_cast<std::ptrdiff_t>(start + record.storedSize));
        Package package;
        ASSERT_TRUE(package.openFile(path));
        ASSERT_TRUE(package.select(record.name));
        const Bytes& read = package.getContentData();
        EXPECT_EQ(std::string(read.begin(), read.end()), contents.at(record.name));
        // Entries stored raw have nothing to inflate; reading them through the package above is
        // their whole check.
        if (record.compressed == 0) continue;
        ++compressed;
        Bytes viaZlib = stored;
        Bytes viaInflater = stored;
        ASSERT_TRUE(zu::decompress(viaZlib));
        ASSERT_TRUE(inflater.inflate(viaInflater));
        EXPECT_EQ(viaInflater, viaZlib);
    }
    // Guards against a builder that stores too much raw, which would let the comparison be skipped
    // unnoticed.
    EXPECT_EQ(compressed, 5);
}

// The block must hold at least four bytes.
void setStated(Bytes& block, std::uint32_t stated) { std::memcpy(block.data(), &stated, 4); }

TEST(EntryInflater, DamagedBlocksFailLikeZlibAndStayUnchanged) {
    const std::string text = words(100000);
    Bytes good(text.begin(), text.end());
    ASSERT_TRUE(zu::compress(good, 8));
    const std::uint32_t length = static_cast<std::uint32_t>(text.size());
    struct Case {
        const char* label;
        Bytes block;
    };
    std::vector<Case> cases{
        {"no length", Bytes(good.begin(), good.begin() + 3)},
        {"length only", Bytes(good.begin(), good.begin() + 4)},
        {"cut in half", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"last byte cut", Bytes(good.begin(), good.end() - 1)},
    };
    // Offsets 4 and 5 are the first bytes after the length; the others lie in the middle and near
    // the end. The XOR flips a single bit.
    for (const std::size_t at : {std::size_t{4}, std::size_t{5}, good.size() / 2, good.size() - 2}) {
        Bytes flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        cases.push_back({"flipped byte", flipped});
    }
    // The data itself is intact here, so the stated length alone must cause the failure: 0, one
    // off either way, 4,000,000 instead of 100,000, and the 32-bit maximum.
    for (const std::uint32_t stated : {0u, length - 1, length + 1, length * 40, 0xFFFFFFFFu}) {
        Bytes wrong = good;
        setStated(wrong, stated);
        cases.push_back({"wrong stated length", wrong});
    }
    EntryInflater inflater;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Inflating works in place, so the case keeps its own copy to show that a failure changed
        // nothing.
        Bytes block = c.block;
        EXPECT_FALSE(inflater.inflate(block));
        EXPECT_EQ(block, c.block);
        Bytes viaZlib = c.block;
        EXPECT_FALSE(zu::decompress(viaZlib)) << "zlib agrees";
    }
    Bytes block = good;
    ASSERT_TRUE(inflater.inflate(block)) << "the inflater is usable after failures";
    EXPECT_EQ(std::string(block.begin(), block.end()), text);
}

}  // namespace
}  // namespace res
