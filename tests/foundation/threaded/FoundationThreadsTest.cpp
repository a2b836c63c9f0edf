/*
 * Uses the string stream and the loggers from four threads at once and checks the combined result
 * after the threads are joined.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/Logger.h"
#include "foundation/StringStream.h"

namespace {

template <typename Work>
void runOnThreads(int count, Work work) {
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) threads.emplace_back(work, t);
    for (std::thread& thread : threads) thread.join();
}

TEST(FoundationThreadsTest, StringStreamSerialisesWriters) {
    StringStream stream;
    // Four threads add 1000 times two characters, so a lost write would leave fewer than 8000.
    runOnThreads(4, [&stream](int) {
        for (int i = 0; i < 1000; ++i) stream << "ab";
    });
    EXPECT_EQ(stream.str().size(), 8000u);
}

TEST(FoundationThreadsTest, LoggersMayBeCreatedAndUsedOnAnyThread) {
    Logger::setConsoleLoggingLevel(Logger::Level::off);
    std::vector<std::shared_ptr<spdlog::logger>> seen(4);
    runOnThreads(4, [&seen](int t) {
        Logger log("SharedAcrossThreads");
        // Threads write to separate elements, so the vector needs no lock. Equal names must give
        // the same spdlog logger.
        seen[t] = log.getSpdLogger();
        for (int i = 0; i < 100; ++i) log.info("thread {} line {}", t, i);
    });
    for (const auto& logger : seen) EXPECT_EQ(logger, seen[0]);
}

}  // namespace
