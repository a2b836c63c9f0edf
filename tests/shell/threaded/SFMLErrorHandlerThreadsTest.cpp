/*
 * Two threads write lines straight into the buffer behind SFML's error stream, and the captured
 * log must then hold each line once and unmixed.
 */
#include <gtest/gtest.h>

#include <SFML/System/Err.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/AppTestSupport.h"
#include "shell/SFMLErrorHandler.h"

namespace {

// Lines written at the same time from two threads arrive whole, each exactly once.
TEST(SFMLErrorHandlerThreads, ConcurrentLinesStayWhole) {
    SFMLErrorHandler::install();
    game::testing::LogCapture log({"SFML"});
    constexpr int linesPerThread = 400;
    // Taken after install(), so this is the handler's buffer. Writing to it directly leaves the
    // stream object's own unsynchronised state out of the test.
    std::streambuf* buffer = sf::err().rdbuf();
    auto writer = [buffer](char tag) {
        for (int i = 0; i < linesPerThread; ++i) {
            const std::string line =
                std::string(1, tag) + "-" + std::to_string(i) + "-" + std::string(40, tag) + "\n";
            // Half in one call, half character by character, as SFML's stream does.
            const std::size_t half = line.size() / 2;
            // For "a-0-" and its 40 letters the line has 45 characters: 22 go here without a
            // newline, so the other thread can write in between.
            buffer->sputn(line.data(), static_cast<std::streamsize>(half));
            for (std::size_t at = half; at < line.size(); ++at) buffer->sputc(line[at]);
        }
    };
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    first.join();
    second.join();

    std::set<std::string> expected;
    for (char tag : {'a', 'b'}) {
        for (int i = 0; i < linesPerThread; ++i) {
            expected.insert(std::string(1, tag) + "-" + std::to_string(i) + "-" + std::string(40, tag));
        }
    }
    std::set<std::string> seen;
    for (const auto& line : log.lines()) {
        if (line.level != Logger::Level::error) continue;
        EXPECT_EQ(expected.count(line.text), 1u) << line.text;
        EXPECT_TRUE(seen.insert(line.text).second) << line.text;
    }
    // Each seen line was expected and unique, so equal sizes mean that none of the 800 is missing.
    EXPECT_EQ(seen.size(), expected.size());
}

}  // namespace
