#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "foundation/desktop/Clipboard.h"

// With a display this goes through the desktop clipboard, otherwise the in-process buffer.
// The texts are unique to this process: a desktop clipboard is shared with other programs.
TEST(Clipboard, TextRoundTripEndsAtNul) {
    const std::string text = "copied text " + std::to_string(::getpid());
    setClipboardText(text);
    EXPECT_EQ(getClipboardText(), text);
    setClipboardText(text + std::string("\0def", 4));
    EXPECT_EQ(getClipboardText(), text);
}
