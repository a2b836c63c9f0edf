/*
 * The text results of small error helpers are pinned down here: how a message becomes what() text,
 * what an empty stack trace answers, how type names are demangled, and how an id is stored with
 * its string.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "foundation/Error.h"
#include "foundation/StrError.h"
#include "foundation/TypeInfo.h"

TEST(Error, WhatIsTextColonLineFeed) {
    struct Case {
        Error error;
        const char* what;
        const char* text;
    };
    // An explicitly empty text gives an empty what() with no colon or line feed, while a
    // default-constructed Error uses "Error" as its text.
    const Case cases[] = {
        {Error(), "Error:\n", "Error"},
        {Error("x"), "x:\n", "x"},
        {Error(""), "", ""},
        {Error("two words"), "two words:\n", "two words"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.error.what(), c.what);
        EXPECT_STREQ(c.error.what(), c.what) << "second call uses the cache";
        EXPECT_EQ(c.error.getErrorText(), c.text);
    }
}

TEST(Error, CaughtAsStandardException) {
    try {
        throw Error("boom");
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "boom:\n");
    }
}

TEST(StackTrace, EmptyTraceAnswersEmptyFrames) {
    const Error error("x");
    const StackTrace& trace = error.getStackTrace();
    EXPECT_EQ(trace.getFrameCount(), 0u);
    // An index past the end answers an empty frame, so callers need no range check.
    EXPECT_EQ(trace.getFrame(0), "");
    EXPECT_EQ(trace.getFrame(99), "");
    EXPECT_EQ(trace.toString(), "");
    EXPECT_EQ(trace.begin(), trace.end());
}

TEST(TypeInfo, DemanglesOrReturnsInput) {
    EXPECT_EQ(cxaDemangle(typeid(Error).name()), "Error");
    EXPECT_EQ(cxaDemangle("_ZN3foo3barEv"), "foo::bar()");
    // Input that is not a mangled name comes back unchanged.
    EXPECT_EQ(cxaDemangle("not mangled"), "not mangled");
    EXPECT_EQ(cxaDemangle(""), "");
}

TEST(StringError, StoresOnConstObject) {
    const StringError error;
    EXPECT_EQ(error.getErrorId(), 0);
    EXPECT_EQ(error.getErrorString(), "");
    // The object is const, so error() must stay a const member although it changes what is stored.
    error.error(42, "bad");
    EXPECT_EQ(error.getErrorId(), 42);
    EXPECT_EQ(error.getErrorString(), "bad");
}
