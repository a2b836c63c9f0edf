/*
 * Crash reporting is tested by letting a forked child die of a signal and reading its report from
 * the parent through the same file path. The log writer is tested by running it inside a temporary
 * working folder. Signal handlers and the current directory belong to the whole process, so each
 * test resets what it changed.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <regex>

#include "foundation/CrashHandler.h"
#include "foundation/DebugLog.h"
#include "support/TempFolder.h"

namespace {

// Runs `crash` in a child process and returns the signal it died of (0 if it did not).
template <typename Crash>
int signalOfChild(Crash crash) {
    const pid_t child = ::fork();
    if (child == 0) {
        // If the callable returns, _exit() ends the child without running inherited exit handlers
        // or flushing copied stdio buffers, and the parent gets 0.
        crash();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(DiagnosticsTest, CrashHandlerWritesReportAndDiesOfTheSignal) {
    testsupport::TempFolder dir;
    const std::string report = dir.file("ApplicationCrash.log");
    for (int signal : {SIGSEGV, SIGABRT}) {
        EXPECT_EQ(signalOfChild([&] {
                      CrashHandler::init(report);
                      ::raise(signal);
                  }),
                  signal);
        // The child's init() changed only the child's memory, so the parent needs the path too.
        CrashHandler::init(report);
        ASSERT_TRUE(CrashHandler::dumpExists());
        const std::string text = CrashHandler::readErrorFromDump();
        EXPECT_EQ(text.rfind("Fatal signal: ", 0), 0u) << text;
        EXPECT_NE(text.find("Backtrace:\n"), std::string::npos);
        EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 3);
        CrashHandler::removeDumpFile();
        EXPECT_FALSE(CrashHandler::dumpExists());
        std::signal(SIGSEGV, SIG_DFL);
        std::signal(SIGABRT, SIG_DFL);
    }
}

TEST(DiagnosticsTest, DebugLogLinesAndLocations) {
    testsupport::TempFolder dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    writeDebugLocation("a.cpp", 12, "x");
    writeDebugOutput("second line");
    std::filesystem::current_path(previous);
    const std::string text = testsupport::TempFolder::read(dir.file("debug-log.txt"));
    // File, line and text are joined without separators: "a.cpp", 12 and "x" give "a.cpp12x".
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d+\] a\.cpp12x\r\nsecond line\r\n)"))) << text;
}

}  // namespace
