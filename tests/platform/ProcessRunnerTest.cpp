/*
 * Starts real programs to check what they receive, what is reported back and how they are
 * cancelled.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ProcessRunner.h"

// A shell would have ended the command at the semicolon and run the part in parentheses; the
// output shows both arrived as plain text.
TEST(SpawnProcessRunner, PassesArgumentsUnchangedWithoutShell) {
    platform::SpawnProcessRunner runner;
    auto result = runner.run({"printf", "%s|%s", "a b;$(echo x)", "'\"*"}, true);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "a b;$(echo x)|'\"*");
}

TEST(SpawnProcessRunner, ReportsExitCodeAndMissingProgram) {
    platform::SpawnProcessRunner runner;
    auto failed = runner.run({"false"}, false);
    EXPECT_TRUE(failed.started);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(runner.run({"gm-no-such-program-here"}, true).started);
    EXPECT_FALSE(runner.run({}, true).started);
}

TEST(SpawnProcessRunner, CancelEndsRunningPrograms) {
    platform::SpawnProcessRunner runner;
    std::atomic<bool> finished{false};
    platform::ProcessResult result;
    std::thread worker([&] {
        result = runner.run({"sleep", "30"}, true);
        finished = true;
    });
    // Cancelling is repeated because the first calls may come before the program has started and
    // find nothing to end.
    while (!finished) {
        runner.cancelAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The result is written by the worker, so it is read only after the join.
    worker.join();
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, -1);
}

TEST(SpawnProcessRunner, ProgramInheritsOnlyStandardDescriptors) {
    // Opened without O_CLOEXEC, so a child would normally inherit it. In the program, "test -e"
    // exits with 1 when the descriptor is absent and 0 when it is open.
    const int inheritable = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(inheritable, 3);
    platform::SpawnProcessRunner runner;
    struct Case {
        std::string fd;
        int exitCode;
    };
    for (const Case& c : {Case{std::to_string(inheritable), 1}, Case{"1", 0}, Case{"2", 0}}) {
        for (bool capture : {false, true}) {
            auto result = runner.run({"test", "-e", "/proc/self/fd/" + c.fd}, capture);
            EXPECT_EQ(result.exitCode, c.exitCode) << c.fd << " " << capture;
        }
    }
    ::close(inheritable);
}
