/*
 * Checks a binary stream that writes and reads scalars, length-prefixed lists and raw bytes, in
 * memory or in a file. The width of the length prefix is a setting of the stream, and reader and
 * writer must agree on it. A short read does not throw: it delivers the bytes that exist, advances
 * as if all had been there and leaves the stream invalid, so callers have to test the state
 * afterwards. Disk-full cases run in a child process with a file size limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/DataStream.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Returns the whole content whatever the position, which stands at the end after a write. The
// bytes become uint8_t so that values such as 0xFE compare as unsigned.
Bytes contentOf(DataStream& stream) {
    std::vector<char> content;
    stream.exportToVector(content);
    return Bytes(content.begin(), content.end());
}

// Callers pass temporary byte lists, so this relies on openMemory keeping its own copy.
DataStream streamOf(const Bytes& bytes) {
    DataStream stream;
    stream.openMemory(bytes.data(), bytes.size());
    return stream;
}

// Hides the value's type behind two functions, so that cases of different C++ types fit into one
// array.
struct ScalarCase {
    const char* name;
    std::function<void(DataStream&)> write;
    Bytes expected;
    std::function<bool(DataStream&)> readsBack;
};

// Both lambdas capture the value by copy because they run after this function has returned.
template <typename T>
ScalarCase scalar(const char* name, T value, Bytes expected) {
    return {name, [value](DataStream& s) { s << value; }, std::move(expected),
            [value](DataStream& s) {
                T read{};
                s >> read;
                return read == value;
            }};
}

TEST(DataStreamTest, ScalarsAreLittleEndianWithoutPadding) {
    // Expected bytes are listed low byte first: -2 as a short is 0xFFFE and gives FE FF. In IEEE
    // 754 form 1.0f is 0x3F800000 and -2.5 is 0xC004000000000000.
    const ScalarCase cases[] = {
        scalar("bool", true, {0x01}),
        scalar("schar", static_cast<signed char>(-2), {0xFE}),
        scalar("uchar", static_cast<unsigned char>(0xAB), {0xAB}),
        scalar("short", static_cast<short>(-2), {0xFE, 0xFF}),
        scalar("ushort", static_cast<unsigned short>(0x1234), {0x34, 0x12}),
        scalar("int", 1, {0x01, 0x00, 0x00, 0x00}),
        scalar("uint", 0xDEADBEEFu, {0xEF, 0xBE, 0xAD, 0xDE}),
        scalar("float", 1.0f, {0x00, 0x00, 0x80, 0x3F}),
        scalar("llong", -2LL, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
        scalar("ullong", 0x0102030405060708ULL, {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}),
        scalar("double", -2.5, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}),
        scalar("int64_t", static_cast<int64_t>(1), {0x01, 0, 0, 0, 0, 0, 0, 0}),
        scalar("size_t", static_cast<std::size_t>(2), {0x02, 0, 0, 0, 0, 0, 0, 0}),
    };
    for (const ScalarCase& c : cases) {
        DataStream stream;
        c.write(stream);
        EXPECT_EQ(contentOf(stream), c.expected) << c.name;
        stream.seek(0);
        EXPECT_TRUE(c.readsBack(stream)) << c.name;
        // Still valid and exactly at the end: the read consumed as many bytes as the write
        // produced.
        EXPECT_TRUE(stream.isValid() && stream.endReached()) << c.name;
    }
}

TEST(DataStreamTest, ValuesChainBackToBack) {
    DataStream stream;
    stream << 1 << static_cast<unsigned short>(2);
    EXPECT_EQ(contentOf(stream), (Bytes{0x01, 0x00, 0x00, 0x00, 0x02, 0x00}));
}

TEST(DataStreamTest, AnyNonZeroByteReadsAsTrue) {
    DataStream stream = streamOf({0x00, 0x02});
    // Preset to the opposite of the expected results, so a read that stored nothing would fail the
    // test.
    bool a = true, b = false;
    stream >> a >> b;
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

TEST(DataStreamTest, StringsAtEachIndexSize) {
    // The prefix counts bytes and no terminator is involved, so the zero byte inside "a\0b"
    // survives with length 3.
    const struct {
        uint8_t indexSize;
        std::string text;
        Bytes expected;
    } cases[] = {
        {4, "abc", {0x03, 0x00, 0x00, 0x00, 0x61, 0x62, 0x63}},
        {2, "abc", {0x03, 0x00, 0x61, 0x62, 0x63}},
        {1, "abc", {0x03, 0x61, 0x62, 0x63}},
        {2, "", {0x00, 0x00}},
        {1, std::string("a\0b", 3), {0x03, 0x61, 0x00, 0x62}},
    };
    for (const auto& c : cases) {
        DataStream stream;
        stream.setIndexSize(c.indexSize);
        stream << c.text;
        EXPECT_EQ(contentOf(stream), c.expected) << int(c.indexSize) << " " << c.text;
        stream.seek(0);
        // Not empty at the start, to show that reading replaces the old text, even with an empty
        // one.
        std::string text = "previous";
        stream >> text;
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(stream.isValid() && stream.endReached());

        // Strings and char vectors share one format, so what was written as one can be read as the
        // other.
        stream.seek(0);
        std::vector<char> vector;
        stream >> vector;
        EXPECT_EQ(std::string(vector.begin(), vector.end()), c.text);
    }
}

TEST(DataStreamTest, TooLongListsThrowAndWriteNothing) {
    DataStream stream;
    stream.setIndexSize(1);
    try {
        stream << std::string(300, 'x');
        FAIL() << "no exception";
    } catch (const DataStream::ListSizeException& e) {
        EXPECT_STREQ(e.what(), "DataStream: Indexing size (300) exceeds maximum allowed value (255).");
    }
    // 256 is the first length that one byte cannot hold, as 65536 is for two bytes below.
    EXPECT_THROW(stream << std::string(256, 'x'), DataStream::ListSizeException);
    EXPECT_THROW(stream.addIndexType(256), DataStream::ListSizeException);
    stream.setIndexSize(2);
    EXPECT_THROW(stream << std::vector<char>(65536), DataStream::ListSizeException);
    // The length is checked before anything is written; otherwise a refused list would leave a
    // stray prefix behind.
    EXPECT_EQ(stream.getDataSize(), 0u);
    EXPECT_EQ(stream.tell(), 0u);
}

TEST(DataStreamTest, InvalidIndexSizeThrowsAndChangerRestores) {
    DataStream stream;
    for (uint8_t bad : {0, 3, 8}) {
        EXPECT_THROW(stream.setIndexSize(bad), DataStream::SizerException);
        EXPECT_EQ(stream.getIndexSize(), 4);
    }
    EXPECT_STREQ(DataStream::SizerException().what(),
                 "DataStream: Invalid indexing size: must be one of 1, 2 or 4.");
    {
        DataStream::IndexSizeChanger changer(stream, 1);
        EXPECT_EQ(stream.getIndexSize(), 1);
        // An object whose constructor throws gets no destructor call, so the failed changer must
        // leave the size at 1 by itself.
        EXPECT_THROW(DataStream::IndexSizeChanger(stream, 5), DataStream::SizerException);
        EXPECT_EQ(stream.getIndexSize(), 1);
    }
    EXPECT_EQ(stream.getIndexSize(), 4);
}

TEST(DataStreamTest, ShortReadFillsLowBytesAndInvalidates) {
    DataStream stream = streamOf({0x34, 0x12});
    // Only two of the four bytes exist. They replace the low half and the high half stays, so the
    // result mixes old and new: 0x7F000000 becomes 0x7F001234.
    int value = 0x7F000000;
    stream >> value;
    EXPECT_EQ(value, 0x7F001234);
    EXPECT_EQ(stream.tell(), 4u);
    EXPECT_FALSE(stream.isValid());

    int untouched = 5;
    stream >> untouched;
    EXPECT_EQ(untouched, 5);
    // The position keeps moving by the full size, 4 + 4, although nothing was read.
    EXPECT_EQ(stream.tell(), 8u);
}

TEST(DataStreamTest, ClosedStreamReadsNothingButAdvances) {
    DataStream stream;
    double value = 1.5;
    stream >> value;
    EXPECT_EQ(value, 1.5);
    EXPECT_EQ(stream.tell(), 8u);
    EXPECT_FALSE(stream.isValid());
    EXPECT_TRUE(stream.endReached());
    // A prefix that cannot be read counts as zero.
    EXPECT_EQ(stream.extractIndexType(), 0u);
}

TEST(DataStreamTest, OversizedPrefixesAllocateOnlyWhatRemains) {
    for (uint8_t indexSize : {1, 2, 4}) {
        // The first bytes state the largest length for each prefix width. With width 1 the length
        // is 255 but only 6 - 1 = 5 bytes remain, so the text gets five and the position moves to
        // 1 + 255 = 256.
        DataStream stream = streamOf({0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'});
        stream.setIndexSize(indexSize);
        std::string text;
        stream >> text;
        // Held in 64 bits so that 4 + 0xFFFFFFFF in the position check below does not wrap around.
        const uint64_t stated = indexSize == 4 ? 0xFFFFFFFFu : (indexSize == 2 ? 0xFFFFu : 0xFFu);
        EXPECT_EQ(text.size(), 6u - indexSize);
        EXPECT_EQ(stream.tell(), indexSize + stated);
        EXPECT_FALSE(stream.isValid());

        stream.seek(0);
        std::vector<char> vector(3, 'z');
        stream >> vector;
        EXPECT_EQ(vector.size(), 6u - indexSize);
        EXPECT_FALSE(stream.isValid());
    }
}

TEST(DataStreamTest, PrefixCutOffKeepsTheBytesThatExist) {
    // Half of the four-byte prefix exists and still yields the length 2. No text bytes follow, so
    // the text is emptied and the position ends at 4 + 2 = 6.
    DataStream stream = streamOf({0x02, 0x00});
    std::string text = "old";
    stream >> text;
    EXPECT_EQ(text, "");
    EXPECT_EQ(stream.tell(), 6u);
    EXPECT_FALSE(stream.isValid());
}

TEST(DataStreamTest, WritesOnClosedStreamOpenMemoryAtZero) {
    DataStream stream;
    // A position set while closed is forgotten: the first write opens memory and starts at 0.
    stream.seek(10);
    stream << static_cast<unsigned char>(7);
    EXPECT_EQ(contentOf(stream), Bytes{7});
    EXPECT_TRUE(stream.isOpen());

    DataStream open;
    open.openMemory(nullptr, 0);
    // Once memory is open the position counts, and writing past the end fills the ten bytes before
    // it with zeros.
    open.seek(10);
    open << static_cast<unsigned char>(7);
    Bytes expected(10, 0);
    expected.push_back(7);
    EXPECT_EQ(contentOf(open), expected);
}

TEST(DataStreamTest, SeekingAndStateQueries) {
    DataStream stream = streamOf({1, 2, 3, 4});
    EXPECT_TRUE(stream.hasMoreData());
    stream.seekEnd(0);
    EXPECT_TRUE(stream.endReached());
    EXPECT_FALSE(stream.hasMoreData());
    stream.seekOff(-3);
    EXPECT_EQ(stream.tell(), 1u);
    // From position 1 this lands before the start. The position is not clamped to 0, which is why
    // the stream turns invalid.
    stream.seekOff(-2);
    EXPECT_FALSE(stream.isValid());
    unsigned char byte = 9;
    stream >> byte;
    EXPECT_EQ(byte, 9);
    stream << byte;  // a write far outside memory is dropped
    EXPECT_EQ(stream.getDataSize(), 4u);
}

TEST(DataStreamTest, BulkDataAccess) {
    DataStream stream = streamOf({1, 2, 3});
    char target[4] = {9, 9, 9, 9};
    EXPECT_FALSE(stream.extractData(target, 0));
    // An empty request or a null target is refused without moving the position.
    EXPECT_FALSE(stream.extractData(nullptr, 2));
    EXPECT_EQ(stream.tell(), 0u);
    // True means that some bytes arrived, not all of them: three of four are delivered and the
    // last one keeps its 9. Only the next call, with nothing left, returns false.
    EXPECT_TRUE(stream.extractData(target, 4));
    EXPECT_EQ(Bytes(target, target + 4), (Bytes{1, 2, 3, 9}));
    EXPECT_FALSE(stream.extractData(target, 1));
    EXPECT_EQ(stream.tell(), 5u);

    stream.addData(nullptr, 5);
    EXPECT_EQ(stream.tell(), 5u);
    // Importing replaces the content and rewinds, whereas exporting below takes everything and
    // leaves the position at 2.
    EXPECT_TRUE(stream.importFromString("xyz"));
    EXPECT_EQ(stream.tell(), 0u);
    std::string exported;
    stream.seek(2);
    EXPECT_TRUE(stream.exportToString(exported));
    EXPECT_EQ(exported, "xyz");
    EXPECT_EQ(stream.tell(), 2u);
    EXPECT_EQ(std::string(stream.getData(), 3), "xyz");
    stream.clear();
    EXPECT_EQ(stream.getDataSize(), 0u);

    // Imported text is readable also when the stream was never opened.
    DataStream fresh;
    EXPECT_TRUE(fresh.importFromString("ab"));
    unsigned char first = 0;
    fresh >> first;
    EXPECT_EQ(first, 'a');
    EXPECT_TRUE(fresh.isValid());
}

TEST(DataStreamTest, WideStringsAreIgnored) {
    DataStream stream;
    std::wstring wide = L"abc";
    stream << wide;
    // Neither direction touches the stream or the string, so the text still being there does not
    // mean it was stored.
    stream >> wide;
    EXPECT_EQ(stream.tell(), 0u);
    EXPECT_EQ(wide, L"abc");
}

TEST(DataStreamTest, CopiesAndMoves) {
    DataStream source = streamOf({1, 2, 3});
    source.setIndexSize(2);
    // Moved off the start to show that a copy takes the whole content and not just the part behind
    // the position.
    source.seek(2);
    DataStream copy(source);
    EXPECT_EQ(contentOf(copy), contentOf(source));
    EXPECT_EQ(copy.getIndexSize(), 2);
    EXPECT_TRUE(copy.isOpen());
    DataStream moved(std::move(copy));
    EXPECT_EQ(contentOf(moved), (Bytes{1, 2, 3}));
    // The target was moved from just before, and assigning has to make it usable again.
    copy = moved;
    EXPECT_EQ(contentOf(copy), (Bytes{1, 2, 3}));
}

class DataStreamFileTest : public ::testing::Test {
protected:
    testsupport::TempFolder dir;
};

TEST_F(DataStreamFileTest, WriteThenReadFile) {
    const std::string name = dir.file("data.bin");
    {
        DataStream out;
        ASSERT_TRUE(out.openOutFile(name, true));
        out << 1 << std::string("abc");
        // Overwrites the first four bytes in place; the rest stays, so the size remains 4 + 4 + 3
        // = 11.
        out.seek(0);
        out << 2;
        EXPECT_EQ(out.getDataSize(), 11u);
    }
    // The stream's block has ended, so the file is closed and complete. The length 11 is spelled
    // out because the text contains zero bytes.
    EXPECT_EQ(testsupport::TempFolder::read(name), std::string("\x02\0\0\0\x03\0\0\0abc", 11));

    DataStream in;
    ASSERT_TRUE(in.openInFile(name));
    int number = 0;
    std::string text;
    in >> number >> text;
    EXPECT_EQ(number, 2);
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(in.endReached());
    in << 5;  // read-only streams write nothing
    EXPECT_EQ(in.getDataSize(), 11u);
    in.seek(4);
    // The copy of a file stream continues at the same position, here offset 4, where the prefix of
    // "abc" begins.
    DataStream copy(in);
    unsigned int length = 0;
    copy >> length;
    EXPECT_EQ(length, 3u);
    in.seek(8);
    // getData starts at the beginning of the file, wherever the position is.
    EXPECT_EQ(std::string(in.getData(), 11), testsupport::TempFolder::read(name));
    // Only "b" and "c" are left from offset 9, and they fill the two low bytes of the zeroed int.
    in.seek(9);
    int cut = 0;
    in >> cut;
    EXPECT_EQ(cut, 'b' | ('c' << 8));
    EXPECT_FALSE(in.isValid());
}

TEST_F(DataStreamFileTest, OversizedPrefixInFile) {
    const std::string name = dir.file("damaged.bin");
    {
        // The prefix states 0x7FFFFFF0 bytes while two follow, so the read has to go by what the
        // file holds. The literal is split because "\x7F" would otherwise take in the hex digits a
        // and b. The temporary closes the file at the end of the statement.
        std::ofstream(name, std::ios::binary) << std::string(
            "\xF0\xFF\xFF\x7F"
            "ab",
            6);
    }
    DataStream in;
    ASSERT_TRUE(in.openInFile(name));
    std::string text;
    in >> text;
    EXPECT_EQ(text, "ab");
    EXPECT_FALSE(in.isValid());
}

TEST_F(DataStreamFileTest, OpenFailuresLeaveStreamClosed) {
    DataStream stream;
    // On some platforms a folder can be opened for reading and fails only later, so the open
    // itself has to refuse it.
    EXPECT_FALSE(stream.openInFile(dir.path));
    EXPECT_FALSE(stream.isOpen());
    EXPECT_FALSE(stream.openInFile(dir.file("missing.bin")));
    EXPECT_FALSE(stream.openOutFile(dir.file("no/such/folder.bin")));
    EXPECT_FALSE(stream.isOpen());
}

TEST_F(DataStreamFileTest, AFullDiskMakesTheStreamInvalid) {
    const std::string name = dir.file("full.bin");
    const std::vector<char> block(64 * 1024, 'x');
    struct Case {
        const char* name;
        bool buffered;
        std::uint64_t bytes;
    };
    // Past the limit at once, and a last write that only the close can report.
    for (const Case c : {Case{"large", false, block.size()}, Case{"small", true, 4000}}) {
        SCOPED_TRACE(c.name);
        // The limit binds a whole process, hence the child. Its findings come back as bits of the
        // exit status: 1 for valid, 2 for flushed, 4 for closed.
        const int result = testsupport::runWithFileSizeLimit(4096, [&] {
            DataStream out;
            // 10 contains bit 2, so a failed open cannot pass the check of the result; the same
            // holds for the helper's own 100 and -1.
            if (!out.openOutFile(name, c.buffered)) return 10;
            out.addData(block.data(), c.bytes);
            // With its four-byte prefix this takes the small case to 4000 + 4 + 200 = 4204 bytes,
            // just past the limit of 4096.
            out << std::string(200, 'y');
            const bool validAfterWrites = out.isValid();
            const bool flushed = out.flush();
            const bool closed = out.close();
            return (validAfterWrites ? 1 : 0) + (flushed ? 2 : 0) + (closed ? 4 : 0);
        });
        EXPECT_EQ(result & 6, 0) << "flush and close report the failure";
        // The small case is left out, as its buffered writes may not have met the limit yet when
        // validity is asked.
        if (c.bytes > 4096) {
            EXPECT_EQ(result & 1, 0) << "the stream turns invalid";
        }
    }
    // The parent process has no such limit, so the same file can be written again and each step
    // reports success.
    DataStream out;
    ASSERT_TRUE(out.openOutFile(name));
    out << 1;
    EXPECT_TRUE(out.isValid());
    EXPECT_TRUE(out.flush());
    EXPECT_TRUE(out.close());
}

TEST_F(DataStreamFileTest, ClearAndSetDataRewriteWritableFile) {
    const std::string name = dir.file("rewrite.bin");
    DataStream out;
    ASSERT_TRUE(out.openOutFile(name));
    out << std::string("long content");
    // Clearing must shorten the file too, or the end of the longer text would remain behind "new".
    out.clear();
    EXPECT_EQ(out.getDataSize(), 0u);
    out.importFromString("new");
    out.close();
    EXPECT_EQ(testsupport::TempFolder::read(name), "new");

    DataStream exporter;
    ASSERT_TRUE(exporter.openInFile(name));
    std::string exported;
    // Exports straight after opening, without a read before it, so the content has to be fetched
    // from the file here.
    exporter.exportToString(exported);
    EXPECT_EQ(exported, "new");
}

}  // namespace
