#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ProcessRunner.h"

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
    while (!finished) {
        runner.cancelAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, -1);
}
