/*
 * Checks the desktop helpers: opening a target through xdg-open, error messages on standard error,
 * and console calls that do nothing. Most opener checks use a fake runner with a prepared answer
 * and compare the argument lists it recorded.
 */
#include <gtest/gtest.h>

#include "foundation/ConsoleIO.h"
#include "foundation/MessageWindow.h"
#include "foundation/OperatingSystem.h"

using Args = std::vector<std::string>;

TEST(OpenWithSystemHandler, PassesTargetAsOneArgument) {
    platform::FakeProcessRunner runner;
    runner.answer("xdg-open", {true, 0, ""});
    EXPECT_TRUE(os::openWithSystemHandler("/tmp/a file; rm -rf x", runner));
    EXPECT_TRUE(os::openWithSystemHandler("--help", runner));
    EXPECT_FALSE(os::openWithSystemHandler("", runner));
    // A program argument ends at its first NUL, so this target would have reached the opener as
    // "a"; it is refused before anything runs.
    EXPECT_FALSE(os::openWithSystemHandler(std::string("a\0b", 3), runner));
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[0], (Args{"xdg-open", "/tmp/a file; rm -rf x"}));
    // The "./" prefix keeps xdg-open from reading the target as an option.
    EXPECT_EQ(runner.calls[1], (Args{"xdg-open", "./--help"}));
}

TEST(OpenWithSystemHandler, FailureOfOpener) {
    platform::FakeProcessRunner failing;
    failing.answer("xdg-open", {true, 2, ""});
    EXPECT_FALSE(os::openWithSystemHandler("https://example.invalid/", failing));
    // No answer is prepared for xdg-open here, unlike above, where it starts but exits with 2.
    platform::FakeProcessRunner missing;
    EXPECT_FALSE(os::openWithSystemHandler("/x", missing));
    EXPECT_FALSE(os::openWithSystemHandler("/gm-no-such-folder/no-such-file.txt"));
}

TEST(MessageWindow, ErrorGoesToStandardError) {
    testing::internal::CaptureStderr();
    MessageWindow::showErrorMessage("Title", "Something failed");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Title: Something failed"), std::string::npos);
}

TEST(Console, HasNoEffect) {
    Console::init();
    Console::setTitle("x");
    Console::setColor(Console::Red, true);
    Console::setBackColor(Console::Black, false);
    EXPECT_FALSE(Console::hasLine());
    EXPECT_EQ(Console::getLine(), "");
}
