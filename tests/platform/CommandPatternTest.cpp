/*
 * Checks how a command pattern becomes a list of program arguments, and that a bad pattern never
 * reaches the runner. Values may hold spaces, quotes or shell syntax and still land unchanged
 * inside a single word. The runner is a fake that records its calls, so nothing is started.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CommandPattern.h"

namespace {

struct PatternCase {
    const char* pattern;
    std::vector<std::string> words;
};

TEST(CommandPatternTest, WordsAndValues) {
    const std::vector<std::string> values = {"/a b/it's \"$(x)\".lua", "12"};
    // Quoted empty text gives an empty word, while an empty pattern gives no words. A backslash is
    // literal inside single quotes but escapes a quote inside double ones.
    const PatternCase cases[] = {
        {"ed {} {}", {"ed", values[0], "12"}},
        {"ed \"{}\" '{}'", {"ed", values[0], "12"}},
        {"ed +{1} {0} {1}", {"ed", "+12", values[0], "12"}},
        {"  ed\t'a b'  \"c d\" e\\ f '' \"\" ", {"ed", "a b", "c d", "e f", "", ""}},
        {"ed 'it\\s' \"q\\\"q\" \\'", {"ed", "it\\s", "q\"q", "'"}},
        {"ed --file={}:{}", {"ed", "--file=" + values[0] + ":12"}},
        {"ed | rm; $HOME &", {"ed", "|", "rm;", "$HOME", "&"}},
        {"", {}},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(platform::expandCommandPattern(c.pattern, values), c.words) << c.pattern;
}

TEST(CommandPatternTest, RejectedPatternsRunNothing) {
    platform::FakeProcessRunner runner;
    EXPECT_THROW(platform::runCommandPattern(runner, "ed {", {"p", "1"}), fmt::format_error);
    EXPECT_THROW(platform::runCommandPattern(runner, "ed {} {} {}", {"p", "1"}), fmt::format_error);
    EXPECT_THROW(platform::runCommandPattern(runner, "ed 'open {}", {"p", "1"}), std::invalid_argument);
    EXPECT_FALSE(platform::runCommandPattern(runner, " ", {"p", "1"}).started);
    EXPECT_TRUE(runner.calls.empty());
    // A value without a placeholder, here "1", is no error and is left out.
    platform::runCommandPattern(runner, "ed {}", {"p", "1"});
    EXPECT_EQ(runner.calls, (std::vector<std::vector<std::string>>{{"ed", "p"}}));
}

}  // namespace
