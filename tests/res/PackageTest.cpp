/*
 * Checks the package reader itself: opening, finding records by name or offset, walking them,
 * inflating and hashing. The calls share one state, the selected record: select and the walk set
 * it, the getters answer from it, and a failed select, deselect or close empties it. The fixture
 * opens an intact package of five entries, while the edge tests use small packages and cut or
 * patched copies to show which step refuses which damage.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "res/Package.h"
#include "res/PackageFormat.h"
#include "res/PackageHelpers.h"

namespace res {
namespace {

using detail::PackageFormat;
using testing::PackageBuilder;
using testing::parseRecords;
using testing::writeU32;

std::string text(const std::vector<char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Opens a freshly built file before each test; if building or opening fails, the test body is
// skipped. The entries include two with one stem, a folder with a dot in its name and bodies that
// compress well.
class PackageReader : public ::testing::Test {
protected:
    void SetUp() override {
        path = builder.build();
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(package.openFile(path));
    }

    PackageBuilder builder{{"sprite.png", "png"},
                           {"sprite.json", "json"},
                           {"levels.old/start", "start"},
                           {"scripts/main.lua", std::string(500, 'l')},
                           {"big.bin", std::string(5000, 'b')}};
    std::string path;
    Package package;
};

TEST_F(PackageReader, SelectByNameWithAndWithoutExtension) {
    struct Case {
        std::string name;
        bool found;
        std::vector<std::string> ids;  // acceptable selected names
    };
    // A name matches whole or without its extension, and upper and lower case differ. Both sprite
    // entries fit the bare stem, so either is accepted. The dot in levels.old belongs to the
    // folder and starts no extension, and a name ending in a dot is not taken for its stem.
    const Case cases[] = {
        {"sprite.png", true, {"sprite.png"}},
        {"sprite.json", true, {"sprite.json"}},
        {"sprite", true, {"sprite.png", "sprite.json"}},
        {"sprite.txt", false, {}},
        {"sprite.", false, {}},
        {"Sprite.png", false, {}},
        {"levels.old/start", true, {"levels.old/start"}},
        {"scripts/main", true, {"scripts/main.lua"}},
        {"", false, {}},
        {"nothing", false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(package.hasContent(c.name), c.found) << c.name;
        // The answer is the record's offset, with 0 for not found, which cannot be a record
        // because the file header lies there.
        EXPECT_EQ(package.findContent(c.name) != 0, c.found) << c.name;
        EXPECT_EQ(package.select(c.name), c.found) << c.name;
        if (c.found) {
            EXPECT_NE(std::find(c.ids.begin(), c.ids.end(), package.getContentId()), c.ids.end()) << c.name;
        } else {
            // A failed select also drops what an earlier round had selected.
            EXPECT_EQ(package.getContentId(), "") << c.name;
        }
    }
}

TEST_F(PackageReader, ContentIsInflatedAndCanBeAcquired) {
    ASSERT_TRUE(package.select("big.bin"));
    EXPECT_EQ(package.getContentSize(), 5000u);
    EXPECT_EQ(text(package.getContentData()), std::string(5000, 'b'));
    // Moves the buffer out of the reader. The entry stays selected, so the next request for its
    // data has to read and inflate it again.
    std::vector<char> taken = std::move(package.acquireContent());
    EXPECT_EQ(taken.size(), 5000u);
    EXPECT_EQ(text(package.getContentData()), std::string(5000, 'b')) << "read again after acquiring";

    const std::uint32_t offset = package.findContent("sprite.json");
    ASSERT_TRUE(package.select(offset));
    EXPECT_EQ(text(package.getContentData()), "json");

    package.deselect();
    EXPECT_TRUE(package.getContentData().empty());
    EXPECT_EQ(package.getContentSize(), 0u);
    EXPECT_EQ(package.getContentId(), "");
    // An unchecked miss from findContent arrives here as 0 and has to be refused.
    EXPECT_FALSE(package.select(0u));
}

TEST_F(PackageReader, WalkVisitsEveryRecordInFileOrder) {
    // The expected order is taken from the bytes of the file, since records need not lie in the
    // order in which the builder was given them.
    const auto records = parseRecords(readFileToString(path));
    std::vector<std::string> walked;
    for (bool more = package.firstContent(); more; more = package.nextContent())
        walked.push_back(package.getContentId());
    ASSERT_EQ(walked.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(walked[i], records[i].name);
    EXPECT_EQ(package.getContentCount(), 5u);
}

TEST_F(PackageReader, HashCoversTheFileAndKeepsTheSelection) {
    ASSERT_TRUE(package.select("sprite.png"));
    const auto& digest = package.getHash();
    EXPECT_EQ(digest.size(), 32u);
    // Fetched only after hashing, so this read shows that going through the file for the digest
    // has not upset the selected record.
    EXPECT_EQ(text(package.getContentData()), "png");
    Package closed;
    EXPECT_TRUE(closed.getHash().empty());
    package.close();
    EXPECT_TRUE(package.getHash().empty());
    EXPECT_EQ(package.getContentId(), "");
}

TEST(PackageReaderEdges, EmptyAndThreeEntryWalks) {
    PackageBuilder empty;
    Package package;
    ASSERT_TRUE(package.openFile(empty.build()));
    EXPECT_FALSE(package.firstContent());
    // Asking for the next record is allowed even when there was no first one.
    EXPECT_FALSE(package.nextContent());
    EXPECT_FALSE(package.select("anything"));

    PackageBuilder three({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    // Opens a second file while the first is still open, with no close in between.
    ASSERT_TRUE(package.openFile(three.build()));
    EXPECT_TRUE(package.firstContent());
    EXPECT_TRUE(package.nextContent());
    EXPECT_TRUE(package.nextContent());
    EXPECT_FALSE(package.nextContent());
}

TEST(PackageReaderEdges, BucketEndingAtTheEndOfTheFile) {
    // The last bucket of the file: a missing name of the same hint runs to the end.
    PackageBuilder builder({{"a.txt", "x"}, {"b.txt", "y"}, {"c.txt", "z"}});
    const std::string path = builder.build();
    const auto records = parseRecords(readFileToString(path));
    const std::uint8_t lastHint = PackageFormat::nameHint(records.back().name);
    std::string missing;
    // Tries m0, m1 and so on until a name has the hint of the last record. A hint is one byte, so
    // about one candidate in 256 can be expected to fit. No entry starts with m, so the name found
    // is sure to be missing.
    for (int i = 0; missing.empty(); ++i) {
        const std::string candidate = "m" + std::to_string(i);
        if (PackageFormat::nameHint(candidate) == lastHint) missing = candidate;
    }
    Package package;
    ASSERT_TRUE(package.openFile(path));
    EXPECT_FALSE(package.select(missing));
    EXPECT_FALSE(package.select(missing + ".txt"));
    EXPECT_TRUE(package.select(records.back().name)) << "the reader is still usable";
}

TEST(PackageReaderEdges, OpenRefusesNonPackages) {
    PackageBuilder builder({{"a.txt", "x"}});
    const std::string path = builder.build();
    const std::string good = readFileToString(path);
    std::string badMagic = good;
    badMagic[3] = '1';
    struct Case {
        std::string label, bytes;
    };
    // Magic, count and index take 8 + 4 * 256 = 1032 bytes, so a file of 1000 bytes ends inside
    // the index although its magic is right.
    const Case cases[] = {{"bad magic", badMagic},
                          {"short header", good.substr(0, 1000)},
                          {"empty", ""},
                          {"magic only", "GMP0"}};
    // One reader takes all the files in turn: each refusal must leave it closed, yet able to open
    // the good file at the end.
    Package package;
    for (const auto& c : cases) {
        ASSERT_TRUE(writeStringToFile(builder.folder / "damaged.gmp", c.bytes));
        EXPECT_FALSE(package.openFile(builder.folder / "damaged.gmp")) << c.label;
        EXPECT_FALSE(package.isOpen()) << c.label;
    }
    EXPECT_FALSE(package.openFile(builder.folder / "missing.gmp"));
    EXPECT_FALSE(package.openFile(builder.folder.path)) << "a folder";
    EXPECT_TRUE(package.openFile(path));
}

TEST(PackageReaderEdges, DamagedRecordsFailTheirReads) {
    PackageBuilder builder({{"big.bin", std::string(4000, 'q')}});
    const std::string good = readFileToString(builder.build());
    const auto record = parseRecords(good).front();
    // A record is 4 bytes, the name, 4 bytes of stored size and then the data. For big.bin the
    // size is therefore 11 bytes and the data 15 bytes into the record.
    const std::size_t sizeField = record.offset + 4 + record.name.size();
    const std::size_t dataStart = sizeField + 4;

    std::string oversized = good;
    // So large that the record's end would wrap in 32 bits: for a record at 1032, 1032 + 15 +
    // 0xFFFFFFF0 becomes 1031, which looks like a place inside the file.
    writeU32(oversized, sizeField, 0xFFFFFFF0u);
    std::string badZlib = good;
    // Leaves the 4 bytes of inflated length alone, so sizes and name still fit and the failure
    // comes from the compressed bytes.
    for (std::size_t i = dataStart + 4; i < badZlib.size(); ++i) badZlib[i] = static_cast<char>(0x5a);
    std::string hugeLength = good;
    writeU32(hugeLength, dataStart, 0xFFFFFFFFu);
    struct Case {
        std::string label, bytes;
        bool selects;
    };
    const Case cases[] = {
        {"truncated record header", good.substr(0, record.offset + 5), false},
        // A look-up finds only records whose bytes lie whole in the file.
        {"truncated data", good.substr(0, dataStart + 10), false},
        {"oversized stored size", oversized, false},
        {"bad zlib data", badZlib, true},
        {"huge inflated length", hugeLength, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeStringToFile(builder.folder / "damaged.gmp", c.bytes));
        Package package;
        // Opening succeeds in each case because magic, count and index are intact; damage to a
        // record shows only when it is looked up or read.
        ASSERT_TRUE(package.openFile(builder.folder / "damaged.gmp")) << c.label;
        EXPECT_EQ(package.select("big.bin"), c.selects) << c.label;
        EXPECT_FALSE(package.readData()) << c.label;
        EXPECT_TRUE(package.getContentData().empty()) << c.label;
        // Nothing is compared here: the walk has to come to an end on damaged records, and reading
        // them must not crash.
        for (bool more = package.firstContent(); more; more = package.nextContent()) package.getContentData();
    }
}

}  // namespace
}  // namespace res
