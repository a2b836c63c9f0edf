#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "foundation/Clipboard.h"
#include "platform/ClipboardBackend.h"

TEST(Clipboard, MemoryBufferRoundTrip) {
    platform::MemoryClipboard clipboard;
    EXPECT_EQ(clipboard.getText(), "");
    clipboard.setText("line one\nline two");
    EXPECT_EQ(clipboard.getText(), "line one\nline two");
}

// With a display this goes through the desktop clipboard, otherwise the in-process buffer.
// The texts are unique to this process: a desktop clipboard is shared with other programs.
TEST(Clipboard, TextRoundTripEndsAtNul) {
    const std::string text = "copied text " + std::to_string(::getpid());
    setClipboardText(text);
    EXPECT_EQ(getClipboardText(), text);
    setClipboardText(text + std::string("\0def", 4));
    EXPECT_EQ(getClipboardText(), text);
}

// Every probe closes its connection; when it was the server's last client the server
// resets and refuses the next connection for a moment. The probe must ride that out.
TEST(Clipboard, DisplayProbeSurvivesServerResets) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(platform::displayAvailable()) << i;
}
