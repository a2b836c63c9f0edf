/*
 * Pins down the package format byte by byte: how names are hashed, how records are sorted and
 * where header, index and records lie. Packages are built with PackageBuilder and taken apart with
 * parseRecords, which does not use the package reader, so a mistake shared by writer and reader
 * would still show. The expected numbers are part of the file format, and changing them means that
 * existing packages can no longer be read.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "res/PackageCompiler.h"
#include "res/PackageFormat.h"
#include "res/PackageHelpers.h"

namespace res {
namespace {

using detail::PackageFormat;
using testing::PackageBuilder;
using testing::parseRecords;
using testing::readU32;

TEST(PackageFormat, StemsHashesAndHints) {
    struct Case {
        std::string name, stem;
        std::uint32_t hash;
        int hint;
    };
    // The hint is the lowest byte of the hash: 0xD6 is 214 and 0xB9 is 185. ".hidden" has its only
    // dot at the front, which leaves an empty stem and so the same hash as an empty name.
    const Case cases[] = {
        {"a.png", "a", 0x48A444D6u, 214},
        {"a", "a", 0x48A444D6u, 214},
        {".hidden", "", 0x9E3779B9u, 185},
        {"", "", 0x9E3779B9u, 185},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackageFormat::fileNameToHashable(c.name), c.stem) << c.name;
        EXPECT_EQ(PackageFormat::nameHash(c.name), c.hash) << c.name;
        EXPECT_EQ(PackageFormat::nameHint(c.name), c.hint) << c.name;
    }
    // Only the last extension is cut off.
    EXPECT_EQ(PackageFormat::fileNameToHashable("archive.tar.gz"), "archive.tar");
    // A dot in a folder name does not start an extension, so nothing is cut here.
    EXPECT_EQ(PackageFormat::fileNameToHashable("levels.old/start"), "levels.old/start");
    // Files that differ only in their extension get the same hash, which puts them in one bucket.
    EXPECT_EQ(PackageFormat::nameHash("sprite.png"), PackageFormat::nameHash("sprite.json"));
    EXPECT_EQ(PackageFormat::headerMagic, "GMP0");
}

TEST(PackageFormat, HashCompareOrdersByHintThenHash) {
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("n" + std::to_string(i) + ".txt");
    std::sort(names.begin(), names.end(), hashCompare);
    for (std::size_t i = 1; i < names.size(); ++i) {
        const auto previous =
            std::make_pair(PackageFormat::nameHint(names[i - 1]), PackageFormat::nameHash(names[i - 1]));
        const auto current =
            std::make_pair(PackageFormat::nameHint(names[i]), PackageFormat::nameHash(names[i]));
        // Pairs compare by hint first and by hash second. Equal pairs are allowed, since different
        // names may share a hash.
        EXPECT_LE(previous, current) << names[i - 1] << " / " << names[i];
    }
    // False both ways means that the two names rank as equal, as std::sort requires of a
    // comparison.
    EXPECT_FALSE(hashCompare("sprite.png", "sprite.json"));
    EXPECT_FALSE(hashCompare("sprite.json", "sprite.png"));
}

TEST(PackageLayout, EmptyPackageIsTheHeaderAlone) {
    PackageBuilder builder;
    const std::string path = builder.build();
    ASSERT_FALSE(path.empty());
    const std::string bytes = readFileToString(path);
    // 4 bytes of magic, 4 for the count and 256 index slots of 4 bytes each: 8 + 1024 = 1032.
    ASSERT_EQ(bytes.size(), 1032u);
    EXPECT_EQ(bytes.substr(0, 4), "GMP0");
    // The count and every index slot are zero, and a zero slot stands for an empty bucket.
    EXPECT_EQ(bytes.substr(4), std::string(1028, '\0'));
}

TEST(PackageLayout, RecordsIndexAndCompressionThreshold) {
    // The sizes 99 and 100 lie on either side of the limit from which content is compressed.
    PackageBuilder builder({{"a99.bin", std::string(99, 'x')},
                            {"a100.bin", std::string(100, 'x')},
                            {"empty.txt", ""},
                            {"sprite.png", "png"},
                            {"sprite.json", "json"},
                            {"dir/a.png", "deep"}});
    const std::string path = builder.build();
    ASSERT_FALSE(path.empty());
    const std::string bytes = readFileToString(path);
    const auto records = parseRecords(bytes);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(readU32(bytes, 4), 6u);
    EXPECT_EQ(records.front().offset, 1032u) << "the first record follows the header";
    // The 8 covers the fixed fields of a record: 2 bytes of name length, 1 reserved, 1 compression
    // flag and 4 for the stored size.
    EXPECT_EQ(records.back().offset + 8 + records.back().name.size() + records.back().storedSize,
              bytes.size())
        << "no trailer, no padding";

    std::map<std::string, testing::RawRecord> byName;
    for (const auto& record : records) byName[record.name] = record;
    EXPECT_EQ(byName["a99.bin"].compressed, 0);
    EXPECT_EQ(byName["a99.bin"].storedSize, 99u);
    EXPECT_EQ(byName["a100.bin"].compressed, 1);
    // The first 8 skips the fixed fields, the second the 8 characters of "a100.bin". What follows
    // is the stored content, which begins with the uncompressed length.
    EXPECT_EQ(readU32(bytes, byName["a100.bin"].offset + 8 + 8), 100u) << "container starts with the length";
    EXPECT_EQ(byName["empty.txt"].compressed, 0);
    EXPECT_EQ(byName["empty.txt"].storedSize, 0u);
    for (const auto& record : records) EXPECT_EQ(record.reserved, 0) << record.name;

    // Records run in (hint, hash) order; the index points at the first of every bucket.
    std::uint32_t expectedIndex[256] = {};
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0) {
            // Asks only that no record ranks before its predecessor, because sprite.png and
            // sprite.json rank as equal and may come in either order.
            EXPECT_FALSE(hashCompare(records[i].name, records[i - 1].name)) << records[i].name;
        }
        auto& slot = expectedIndex[PackageFormat::nameHint(records[i].name)];
        // Zero can mark an unset slot because no record starts before offset 1032. Later records
        // of the same bucket leave the slot alone, so it keeps the first.
        if (slot == 0) slot = records[i].offset;
    }
    for (int hint = 0; hint < 256; ++hint)
        EXPECT_EQ(readU32(bytes, 8 + 4 * hint), expectedIndex[hint]) << hint;

    // Names sharing a stem lie next to each other in one bucket.
    const auto sprite = std::find_if(records.begin(), records.end(),
                                     [](const auto& r) { return r.name.starts_with("sprite."); });
    ASSERT_NE(sprite + 1, records.end());
    EXPECT_TRUE((sprite + 1)->name.starts_with("sprite."));
}

TEST(PackageLayout, EmptyFileMessageShowsZeroSizes) {
    PackageBuilder builder({{"empty.txt", ""}});
    ASSERT_FALSE(builder.build().empty());
    // Searches all messages rather than a fixed position, so other messages around this one do not
    // matter.
    EXPECT_NE(std::find(builder.messages.begin(), builder.messages.end(),
                        std::make_pair(2, std::string("Added file 'empty.txt' (0 B to 0 B)"))),
              builder.messages.end());
}

}  // namespace
}  // namespace res
