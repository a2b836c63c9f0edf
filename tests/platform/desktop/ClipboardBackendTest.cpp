#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/desktop/ClipboardBackend.h"

TEST(Clipboard, MemoryBufferRoundTrip) {
    platform::MemoryClipboard clipboard;
    EXPECT_EQ(clipboard.getText(), "");
    clipboard.setText("line one\nline two");
    EXPECT_EQ(clipboard.getText(), "line one\nline two");
}

// Every probe closes its connection; when it was the server's last client the server
// resets and refuses the next connection for a moment. The probe must ride that out.
TEST(Clipboard, DisplayProbeSurvivesServerResets) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(platform::displayAvailable()) << i;
}
