/*
 * Checks how a PackageSource presents a Package as a tree of resources: listing, loading,
 * existence, the hash and the event of a package swap. The fixture builds a small package file and
 * mounts it for the plain cases. The damage tests read a built package into a string, patch or cut
 * it at offsets taken from parseRecords, write the copy beside the original and mount that. They
 * rely on the layout: the count at byte 4, 256 index offsets from byte 8, then the records, each
 * with 8 bytes plus the name in front of its stored data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "res/MemorySource.h"
#include "res/PackageHelpers.h"
#include "res/PackageSource.h"
#include "res/SourcePrefixer.h"
#include "support/LogCapture.h"

namespace res {
namespace {

using namespace testing;
using Strings = std::vector<std::string>;

// The result of openFile is not looked at, so the caller gets a package object even when the file
// is refused, and the failure shows through the source. The cut-short tests use
// PackageSource::openPackage instead, as that one logs the warning they check.
std::unique_ptr<Package> openPackage(const std::string& path) {
    auto package = std::make_unique<Package>();
    package->openFile(path);
    return package;
}

// Mounts a fresh package of three entries before each test. If the build fails, the assertion ends
// SetUp and gtest skips the test body.
class PackageSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = builder.build();
        ASSERT_FALSE(path.empty());
        source.setPackage(openPackage(path));
    }

    // Holds files only: the folders a and a/b exist just as parts of entry names, so listings have
    // to derive them. Being declared before the source, the builder is destroyed after it.
    PackageBuilder builder{{"a/b/c.png", "cee"}, {"a/d.txt", "dee"}, {"top.lua", "t"}};
    std::string path;
    PackageSource source;
};

TEST_F(PackageSourceTest, Listings) {
    struct Case {
        std::string path;
        int bits;
        Strings expected;
    };
    // Something is listed only with Files or Dirs among the bits; Sorted alone, or Recursive with
    // Full, gives nothing. Names are relative to the listed folder unless Full puts its path in
    // front, so b under a becomes a/b. A trailing slash or backslash makes no difference, and a
    // path that names a file or nothing gives an empty list.
    const Case cases[] = {
        {"", Files | Dirs, {"a", "top.lua"}},
        {"a", Files | Dirs, {"b", "d.txt"}},
        {"a/", Files | Dirs, {"b", "d.txt"}},
        {"a\\", Files | Dirs, {"b", "d.txt"}},
        {"/", Files, {"top.lua"}},
        {"", Files | Recursive, {"a/b/c.png", "a/d.txt", "top.lua"}},
        {"", Dirs | Recursive, {"a", "a/b"}},
        {"a", Files | Dirs | Full, {"a/b", "a/d.txt"}},
        {"a", Files | Dirs | Recursive | Full, {"a/b", "a/b/c.png", "a/d.txt"}},
        {"a/b", Files, {"c.png"}},
        {"a/b/c.png", Files | Dirs, {}},
        {"", Sorted, {}},
        {"", Recursive | Full, {}},
        {"zzz", Files | Dirs | Recursive, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(source.getResourceList(c.path, flags(c.bits)), c.expected)
            << "'" << c.path << "' " << c.bits;
    }
}

TEST_F(PackageSourceTest, LoadingEntries) {
    EXPECT_EQ(load(source, "a/d.txt"), "dee");
    EXPECT_EQ(load(source, "a/d"), "dee") << "without extension";
    EXPECT_EQ(load(source, "top"), "t");
    // The buffer starts with a marker to show that a failed load leaves the caller's bytes as they
    // were and does not clear them.
    std::vector<char> data{'k'};
    EXPECT_FALSE(source.loadResource("a/missing.txt", data));
    EXPECT_EQ(data, std::vector<char>{'k'});
    EXPECT_TRUE(source.resourceExists("a/b/c.png"));
    // A folder is not a resource, although listings show it.
    EXPECT_FALSE(source.resourceExists("a/b"));
    auto stream = source.openStream("a/b/c.png");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->getSize(), 3);
    // An entry has no file of its own on disk, so there is no name to give.
    EXPECT_EQ(source.resolveToFileName("a/d.txt"), "");
}

TEST_F(PackageSourceTest, PackageHash) {
    std::vector<char> digest;
    ASSERT_TRUE(source.loadResource(PackageSource::PACKAGE_HASH, digest));
    EXPECT_EQ(digest.size(), 32u);
    // The hash can be loaded although the existence check denies it, so a caller must not ask for
    // existence first.
    EXPECT_FALSE(source.resourceExists("$packageHash"));
    EXPECT_EQ(load(source, "a/d.txt"), "dee") << "hashing keeps lookups working";

    // The source is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing; the default one would delete an object that did not come from new.
    SourcePrefixer prefixer(std::shared_ptr<PackageSource>(&source, [](PackageSource*) {}), "mods");
    std::vector<char> throughPrefix;
    // The prefixer takes mods/ off before it passes the name on; the same name without the prefix
    // fails below.
    EXPECT_TRUE(prefixer.loadResource("mods/$packageHash", throughPrefix));
    EXPECT_EQ(throughPrefix, digest);
    EXPECT_FALSE(prefixer.loadResource("$packageHash", throughPrefix));

    // Here the source does have a package object, but one that was never opened.
    PackageSource unopened(std::make_unique<Package>());
    EXPECT_FALSE(unopened.loadResource(PackageSource::PACKAGE_HASH, digest));
}

TEST_F(PackageSourceTest, SetPackageFiresOneEventAndResetsLists) {
    // Listing before the swap gives the source a chance to keep the old list; if that survived,
    // the listing after the swap would still show top.lua.
    EXPECT_EQ(source.getResourceList("", flags(Files)), (Strings{"top.lua"}));
    // Attached after SetUp has set the first package, so only the swap is recorded. A single event
    // for the root folder stands for the change of all entries.
    EventLog log(source);
    PackageBuilder other({{"other.txt", "o"}});
    source.setPackage(openPackage(other.build()));
    EXPECT_EQ(log.take(), (Events{{ResourceEvent::FolderModified, ""}}));
    EXPECT_EQ(source.getResourceList("", flags(Files)), (Strings{"other.txt"}));
    EXPECT_EQ(load(source, "other.txt"), "o");
}

TEST(PackageSourceEdges, WithoutPackageEverythingFails) {
    PackageSource source;
    EXPECT_EQ(source.getPackage(), nullptr);
    EXPECT_FALSE(source.resourceExists("x"));
    EXPECT_EQ(load(source, "x"), "<missing>");
    EXPECT_TRUE(source.getResourceList("", flags(Files | Dirs)).empty());
    // There is nothing to compare here: the call only has to cope with having no package.
    source.pollChanges();
}

TEST(PackageSourceEdges, EntryThatDoesNotInflateIsAFailedRead) {
    PackageBuilder builder({{"big.bin", std::string(4000, 'q')}});
    std::string bytes = readFileToString(builder.build());
    const auto record = parseRecords(bytes).front();
    // Skips the 8 header bytes, the name and the 4 bytes of inflated length, which is 8 + 7 + 4 =
    // 19 bytes for big.bin, and overwrites the compressed bytes behind them. The sizes stay right,
    // so the record is still found and only inflating it fails. Running to the end of the file is
    // fine because there is just one record.
    for (std::size_t i = record.offset + 8 + record.name.size() + 4; i < bytes.size(); ++i) bytes[i] = 'Z';
    ASSERT_TRUE(writeStringToFile(builder.folder / "damaged.gmp", bytes));
    PackageSource source(openPackage(builder.folder / "damaged.gmp"));
    std::vector<char> data{'k'};
    EXPECT_FALSE(source.loadResource("big.bin", data));
    EXPECT_EQ(data, std::vector<char>{'k'});
    EXPECT_TRUE(source.resourceExists("big.bin")) << "the record itself is there";
}

// Resident sizes in KiB from the process's status: the current one and the peak since
// the last reset.
long statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // A line looks like "VmRSS:   5120 kB": stol skips the blanks after the colon and stops
        // before the unit. Comparing with the colon keeps a field from matching a longer one that
        // begins the same.
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    }
    // Stands for a field or a status file that is not there, since a real size is never negative.
    return -1;
}

// On Linux, writing 5 here sets the peak back to the current resident size. The temporary stream
// is closed at the end of the statement, so the write has happened before the caller takes its
// first reading.
void resetPeakResidentSize() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A 4 MB entry whose stated length is damaged: the read fails without ever holding
// what the length claims, and the intact entry still reads.
TEST(PackageSourceEdges, DamagedLengthsFailWithBoundedMemory) {
    std::mt19937 random(51);
    std::string noise(4 << 20, '\0');
    for (char& byte : noise) byte = static_cast<char>(random());
    const std::string intact(1000, 'i');
    PackageBuilder builder({{"noise.bin", noise}, {"intact.txt", intact}});
    const std::string good = readFileToString(builder.build());
    std::size_t lengthField = 0;
    for (const auto& record : parseRecords(good)) {
        // The inflated length is the first four bytes of the stored data, right behind the header.
        if (record.name == "noise.bin") lengthField = record.offset + 8 + record.name.size();
    }
    // Makes sure the offset hits the length field before it is patched; with a wrong offset the
    // loads below could fail for another reason and still look right.
    ASSERT_EQ(readU32(good, lengthField), noise.size());
    // One length is far too large, the others miss the true 4194304 by one byte: 4u << 20 | 1u
    // groups as (4u << 20) | 1u, which is 4194305, and the last is 4194303. A slight mismatch has
    // to fail just like a gross one.
    for (const std::uint32_t stated : {0xFFFFFFFFu, 4u << 20 | 1u, (4u << 20) - 1u}) {
        SCOPED_TRACE(stated);
        std::string damaged = good;
        writeU32(damaged, lengthField, stated);
        ASSERT_TRUE(writeStringToFile(builder.folder / "damaged.gmp", damaged));
        PackageSource source(openPackage(builder.folder / "damaged.gmp"));
        resetPeakResidentSize();
        // Read after the source is open and the peak is reset, so the difference shows what the
        // load adds. The bound of 256 MiB leaves ample room for an entry of 4 MiB but none for the
        // 4 GiB that 0xFFFFFFFF claims.
        const long before = statusKiB("VmRSS");
        std::vector<char> data{'k'};
        EXPECT_FALSE(source.loadResource("noise.bin", data));
        EXPECT_EQ(data, std::vector<char>{'k'});
        EXPECT_LT(statusKiB("VmHWM") - before, 256 * 1024) << "KiB more at the peak";
        EXPECT_EQ(load(source, "intact.txt"), intact);
    }
}

TEST(PackageSourceEdges, ZeroCountIsNeverListed) {
    PackageBuilder builder({{"a.txt", "x"}});
    std::string bytes = readFileToString(builder.build());
    // The count follows the four bytes of magic. Listings go by it, while the index and the record
    // stay untouched.
    writeU32(bytes, 4, 0);
    ASSERT_TRUE(writeStringToFile(builder.folder / "zero.gmp", bytes));
    PackageSource source(openPackage(builder.folder / "zero.gmp"));
    EXPECT_TRUE(source.getResourceList("", flags(Files | Recursive)).empty());
    EXPECT_EQ(load(source, "a.txt"), "x") << "lookups go through the index";
}

// Copies of one package cut at different lengths, mounted as the game mounts them.
TEST(PackageSourceEdges, CutShortPackageMountsWithOneWarning) {
    std::mt19937 random(76);
    PackageBuilder::Files files;
    for (int i = 0; i < 8; ++i) {
        // Contents grow from 600 to 950 bytes. Being noise they hardly shrink, so cutting off one
        // byte reaches only the last record.
        std::string content(600 + 50 * i, '\0');
        for (char& byte : content) byte = static_cast<char>(random());
        files["e" + std::to_string(i) + ".bin"] = content;
    }
    PackageBuilder builder;
    builder.files = files;
    const std::string good = readFileToString(builder.build());
    const std::vector<RawRecord> records = parseRecords(good);
    ASSERT_EQ(records.size(), 8u);
    // Gives the offset one past the record's last byte. The stored size counts the inflated length
    // and the compressed data, but not the header in front of them.
    auto recordEnd = [](const RawRecord& r) { return r.offset + 8 + r.name.size() + r.storedSize; };
    struct Case {
        std::size_t length;
        bool zeroCount;  // as a compiler leaves a file whose writing stopped early
        const char* label;
    };
    // The cut at records[3].offset leaves three whole records and no broken one, so only the count
    // can tell that entries are lost.
    const Case cases[] = {
        {good.size(), false, "whole"},
        {good.size() - 1, false, "one byte short"},
        {good.size() / 2, false, "half"},
        {records[3].offset, false, "at a record boundary"},
        {good.size() - 1, true, "one byte short, no count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string bytes = good.substr(0, c.length);
        if (c.zeroCount) writeU32(bytes, 4, 0);
        const std::string path = builder.folder / "cut.gmp";
        ASSERT_TRUE(writeStringToFile(path, bytes));
        std::size_t whole = 0;
        for (const RawRecord& record : records) whole += recordEnd(record) <= c.length ? 1 : 0;
        // With a count, the lost entries are those that are not whole: 8 - 3 = 5 at the record
        // boundary. Without one, only the record in which the file breaks off can be noticed,
        // hence 1.
        const std::size_t cutOff = c.zeroCount ? 1 : records.size() - whole;

        // Has to listen before the package is opened, as the warning comes during opening.
        // Comparing the complete text also rules out a second message.
        testsupport::LogCapture log{{"PackageSource"}, testsupport::LogCapture::LoggersLevel};
        PackageSource source(PackageSource::openPackage(path));
        EXPECT_EQ(log.take(), cutOff == 0
                                  ? std::string()
                                  : "warning|Package '" + path + "' is cut short: " + std::to_string(cutOff) +
                                        " of its entries run past its end\n");
        // A cut package opens all the same; its entries then succeed or fail one by one.
        ASSERT_TRUE(source.getPackage()->isOpen());
        for (const RawRecord& record : records) {
            std::vector<char> data;
            const bool isWhole = recordEnd(record) <= c.length;
            EXPECT_EQ(source.loadResource(record.name, data), isWhole) << record.name;
            if (isWhole) {
                EXPECT_EQ(std::string(data.begin(), data.end()), files[record.name]) << record.name;
            }
        }
    }
}

// The warning counts the entries that cannot be read, and a look-up finds only those that
// can: whether the file ends exactly after a record, inside one, or its index is damaged.
TEST(PackageSourceEdges, TheCutShortCountAndLookUpsAgreeWithWhatReads) {
    const std::string cutShort = "' is cut short: ";
    {
        // Both names share the stem sprite and so lie in one run of records: looking up the second
        // walks past the first to where the file now ends. The test takes their order from the
        // records, not from this list.
        PackageBuilder builder({{"sprite.png", "abc"}, {"sprite.json", "{}"}});
        const std::string good = readFileToString(builder.build());
        const std::vector<RawRecord> records = parseRecords(good);
        ASSERT_EQ(records.size(), 2u);
        const std::string path = builder.folder / "cut.gmp";
        ASSERT_TRUE(writeStringToFile(path, good.substr(0, records[1].offset)));
        testsupport::LogCapture log{{"PackageSource"}, testsupport::LogCapture::LoggersLevel};
        PackageSource source(PackageSource::openPackage(path));
        EXPECT_EQ(log.take(), "warning|Package '" + path + cutShort + "1 of its entries run past its end\n");
        EXPECT_TRUE(source.resourceExists(records[0].name));
        EXPECT_FALSE(source.resourceExists(records[1].name));
    }
    // Entries of 100 bytes that do not compress: the first record runs past byte 1100.
    std::mt19937 random(21);
    PackageBuilder::Files files;
    for (int i = 0; i < 21; ++i) {
        std::string content(100, '\0');
        for (char& byte : content) byte = static_cast<char>(random());
        files["f" + std::to_string(i) + ".bin"] = content;
    }
    PackageBuilder builder;
    builder.files = files;
    const std::string good = readFileToString(builder.build());
    struct Case {
        const char* label;
        std::size_t length;
        std::uint32_t indexOffset;  // written over all 256 offsets of the index; 1 leaves it
        std::size_t unreadable;
    };
    // The index fills bytes 8 to 1031, so 1040 points behind the start of the first record instead
    // of at it, and 0 stands for an empty bucket. In the first three cases the record bytes are
    // all present, yet no entry can be reached, so all 21 count as unreadable.
    const Case cases[] = {
        {"index emptied", good.size(), 0, 21},
        {"index past the end", good.size(), 0x7FFFFFF0, 21},
        {"index into a record", good.size(), 1040, 21},
        {"first record cut inside its bytes", 1100, 1, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string bytes = good.substr(0, c.length);
        // Every bucket gets the same offset, so the damage meets an entry whatever its hint is.
        if (c.indexOffset != 1)
            for (std::size_t hint = 0; hint < 256; ++hint) writeU32(bytes, 8 + 4 * hint, c.indexOffset);
        const std::string path = builder.folder / "damaged.gmp";
        ASSERT_TRUE(writeStringToFile(path, bytes));
        testsupport::LogCapture log{{"PackageSource"}, testsupport::LogCapture::LoggersLevel};
        PackageSource source(PackageSource::openPackage(path));
        EXPECT_EQ(log.take(), "warning|Package '" + path + cutShort + std::to_string(c.unreadable) +
                                  " of its entries run past its end\n");
        std::size_t found = 0;
        for (const auto& [name, content] : files) {
            std::vector<char> data;
            const bool exists = source.resourceExists(name);
            // For each name, loading succeeds exactly when the entry is said to exist. The total
            // below then ties both answers to the number in the warning.
            EXPECT_EQ(source.loadResource(name, data), exists) << name;
            found += exists ? 1 : 0;
        }
        EXPECT_EQ(found, files.size() - c.unreadable);
    }
}

}  // namespace
}  // namespace res
