/*
 * Covers the small stream helpers: a memory stream that owns its bytes, a string stream with text
 * exchange, an output that discards its input, and the shared conversion streams. The last are
 * static, so text and error flags from earlier use must be reset before they are used again.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "foundation/NullOutput.h"
#include "foundation/OwningInputStream.h"
#include "foundation/StringConv.h"
#include "foundation/StringStream.h"

namespace {

TEST(StreamsTest, OwningMemoryStreamTakesTheBytes) {
    std::vector<char> bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    OwningMemoryStream stream(std::move(bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(stream.getSize(), 10);
    char first[4] = {};
    EXPECT_EQ(stream.read(first, 4), 4);
    EXPECT_EQ(std::string(first, 4), "0123");
    char rest[10] = {};
    // Ten bytes are asked for but six are left, so the read is short and returns the real count.
    EXPECT_EQ(stream.read(rest, 10), 6);
    EXPECT_EQ(std::string(rest, 6), "456789");
    EXPECT_EQ(stream.seek(8), 8);
    EXPECT_EQ(stream.tell(), 8);
}

TEST(StreamsTest, StringStreamTextOperations) {
    StringStream stream;
    stream << "abc";
    EXPECT_EQ(stream.exchange(""), "abc");
    EXPECT_EQ(stream.str(), "");

    stream.str("abc");
    // Setting the text puts the write position at its start, so X replaces the a instead of
    // following the c.
    stream << 'X';
    EXPECT_EQ(stream.str(), "Xbc");
    EXPECT_EQ(stream.exchange("new"), "Xbc");
    EXPECT_EQ(stream.str(), "new");
    // As in the standard streams, clear() resets the error state and not the text.
    stream.clear();
    EXPECT_EQ(stream.str(), "new");
}

TEST(StreamsTest, NullOutputSwallowsEverything) {
    const std::string million(1000000, 'x');
    nullout << million << 42 << 'c' << 1.5;
    nullout.write(million.data(), static_cast<std::streamsize>(million.size()));
    EXPECT_TRUE(nullout.good());
    NullOutputStream local;
    for (int i = 0; i < 1000; ++i) local.put('y');
    EXPECT_TRUE(local.good());
}

TEST(StreamsTest, ConversionScratchStreams) {
    StringConvUtil::ostrm.str("");
    StringConvUtil::ostrm << 12 << ' ' << 3.5;
    // An earlier read that reached the end leaves the eof flag set, and every extraction would
    // then fail.
    StringConvUtil::istrm.clear();
    StringConvUtil::istrm.str(StringConvUtil::ostrm.str());
    int whole = 0;
    double fraction = 0;
    StringConvUtil::istrm >> whole >> fraction;
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(fraction, 3.5);
    StringStream::Cout << "";
    EXPECT_EQ(StringStream::Cout.str(), "");
}

}  // namespace
