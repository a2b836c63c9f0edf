/*
 * Exercises Logger by sending messages to files in a temporary folder and checking what reaches
 * them. The log file name and the file and console levels are static, so they outlive a test and
 * the fixture sets them again after each one. A typical test names a file, logs through a named
 * Logger, then calls logged(), which flushes before it reads. Loggers are shared by name, so the
 * tests use different names to keep one test's levels out of another.
 */
#include <gtest/gtest.h>

#include <regex>

#include "foundation/Logger.h"
#include "support/TempFolder.h"

namespace {

class LoggerTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the file name is changed while the
    // temporary folder still exists.
    void TearDown() override {
        Logger::setLogFileName("");
        Logger::setFileLoggingLevel(Logger::Level::info);
        Logger::setConsoleLoggingLevel(Logger::Level::info);
    }

    // The flush has to come first: messages may still sit in a buffer, and the file would then
    // look shorter than what was logged.
    std::string logged(const std::string& file) {
        Logger::flush();
        return testsupport::TempFolder::read(file);
    }

    testsupport::TempFolder dir;
};

TEST_F(LoggerTest, LineFormatWithCrLf) {
    const std::string file = dir.file("format.log");
    Logger::setLogFileName(file);
    Logger log("FormatCheck");
    log.warn("x {} {}", 1, "y");
    // Without arguments the text is not treated as a format, so the braces must come out
    // literally.
    log.log(Logger::Level::error, "plain {}");
    // Matches a stamp such as "[2000-01-31 23:59:59.123] ", with exactly three digits of
    // milliseconds.
    const std::string stamp = R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] )";
    const std::regex lines(stamp + R"(\[FormatCheck\] \[warning\] x 1 y\r\n)" + stamp +
                           R"(\[FormatCheck\] \[error\] plain \{\}\r\n)");
    const std::string text = logged(file);
    // regex_match has to cover the whole text, so an extra line or a bare \n at a line's end fails
    // too.
    EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

TEST_F(LoggerTest, SameNameSharesLoggerAndIgnoresLevel) {
    Logger first("Shared", Logger::Level::warning);
    // The name already exists, so the level given here is ignored and the shared logger stays at
    // warning.
    Logger second("Shared", Logger::Level::trace);
    EXPECT_EQ(first.getSpdLogger(), second.getSpdLogger());
    EXPECT_EQ(second.getSpdLogger()->level(), spdlog::level::warn);
    // Level 9 lies beyond off, which is 6, and falls back to info.
    EXPECT_EQ(Logger("AboveOff", static_cast<Logger::Level>(9)).getSpdLogger()->level(), spdlog::level::info);
}

TEST_F(LoggerTest, ComponentLoggerDropsTrace) {
    const std::string file = dir.file("levels.log");
    // The file level lets trace through, so a missing "hidden" can only be the logger's own doing.
    Logger::setFileLoggingLevel(Logger::Level::trace);
    Logger::setLogFileName(file);
    Logger log("TraceDrop");
    log.trace("hidden");
    log.debug("shown");
    const std::string text = logged(file);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_NE(text.find("[debug] shown"), std::string::npos);
}

TEST_F(LoggerTest, LoggerCreatedBeforeSwapWritesToNewFile) {
    // Created before either file is set, so it must pick up each later file change without being
    // created again.
    Logger log("EarlyBird");
    const std::string first = dir.file("first.log");
    const std::string second = dir.file("second.log");
    Logger::setLogFileName(first);
    log.info("one");
    Logger::setLogFileName(second);
    log.info("two");
    EXPECT_EQ(Logger::getLogFileName(), second);
    const std::string secondText = logged(second);
    EXPECT_NE(secondText.find("two"), std::string::npos);
    EXPECT_EQ(secondText.find("one"), std::string::npos);
    EXPECT_EQ(testsupport::TempFolder::read(first).find("two"), std::string::npos);
}

TEST_F(LoggerTest, SameNameDoesNotTruncateNewNameDoes) {
    Logger log("Truncation");
    const std::string first = dir.file("a.log");
    Logger::setLogFileName(first);
    log.info("kept");
    // Setting the name that is already in use must not reopen and empty the file.
    Logger::setLogFileName(first);
    EXPECT_NE(logged(first).find("kept"), std::string::npos);

    const std::string second = dir.file("b.log");
    { std::ofstream(second) << "old content"; }
    // A new name does truncate: the old content is gone before anything is logged.
    Logger::setLogFileName(second);
    EXPECT_EQ(logged(second), "");
}

TEST_F(LoggerTest, UnopenableFileKeepsOldSinkAndCanBeRetried) {
    Logger log("Unopenable");
    const std::string good = dir.file("good.log");
    const std::string blocker = dir.file("blocker");
    const std::string bad = blocker + "/bad.log";
    { std::ofstream(blocker) << "a file where a folder should be"; }
    Logger::setLogFileName(good);
    // The parent of this path is a regular file, so opening fails. The exception must leave both
    // the old name and the old sink in place.
    EXPECT_THROW(Logger::setLogFileName(bad), spdlog::spdlog_ex);
    EXPECT_EQ(Logger::getLogFileName(), good);
    log.info("still here");
    EXPECT_NE(logged(good).find("still here"), std::string::npos);

    std::filesystem::remove(blocker);
    // The failed name must not have been remembered as current, or this call would change nothing.
    // The parent folder is missing now as well, so it has to be created on the way.
    Logger::setLogFileName(bad);
    log.info("retried");
    EXPECT_NE(logged(bad).find("retried"), std::string::npos);
}

TEST_F(LoggerTest, FileLevelFiltersEveryLogger) {
    const std::string file = dir.file("filter.log");
    Logger::setLogFileName(file);
    Logger::setFileLoggingLevel(Logger::Level::error);
    Logger log("Filtered");
    log.warn("dropped");
    // Critical ranks above the file level of error and passes, while the warning ranks below it
    // and is dropped.
    log.critical("kept");
    const std::string text = logged(file);
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_NE(text.find("[critical] kept"), std::string::npos);
}

TEST_F(LoggerTest, ConsoleLevelAboveOffStoredButSinkGetsInfo) {
    Logger::setConsoleLoggingLevel(static_cast<Logger::Level>(9));
    // The getter returns the raw 9 as it was stored; just the sink receives the fallback.
    EXPECT_EQ(static_cast<int>(Logger::getConsoleLoggingLevel()), 9);
    EXPECT_EQ(Logger::consoleSink(Logger::getRootLogger())->level(), spdlog::level::info);
    Logger::setConsoleLoggingLevel(Logger::Level::off);
    EXPECT_EQ(Logger::consoleSink(Logger("Console").getSpdLogger())->level(), spdlog::level::off);
}

TEST_F(LoggerTest, LevelNames) {
    // The last row, 7, is the first value past off and shows the fallback name.
    const std::pair<int, const char*> table[] = {{0, "trace"}, {1, "debug"},    {2, "info"}, {3, "warning"},
                                                 {4, "error"}, {5, "critical"}, {6, "off"},  {7, "info"}};
    for (const auto& [value, name] : table)
        EXPECT_STREQ(Logger::getLevelName(static_cast<Logger::Level>(value)), name) << value;
}

TEST_F(LoggerTest, NoFileMeansFlushDoesNothing) {
    Logger("Quiet").error("nowhere");
    Logger::flush();
    EXPECT_EQ(Logger::getLogFileName(), "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

}  // namespace
