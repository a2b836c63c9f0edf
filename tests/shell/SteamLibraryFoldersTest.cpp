/*
 * Checks the hand-written matcher for library list lines against the regular expression it has to
 * agree with. A table and random short lines go through both the matcher and the expression, while
 * megabyte lines go to the matcher alone. The parser for a whole file is then tested on top of it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "shell/SteamLibraryFolders.h"

namespace {

// What the library file's pattern gives for one line.
std::optional<std::string> oracle(const std::string& line) {
    // The search may start in the middle of a line, and the greedy group runs to the last quote it
    // can reach. In ECMAScript the dot does not match a carriage return, but \s does, so a CR may
    // stand before the path and not inside it.
    static const std::regex pattern(R"re(\s*"\d*"\s*"(.*)")re", std::regex::ECMAScript);
    std::smatch match;
    if (!std::regex_search(line, match, pattern)) return std::nullopt;
    return match[1].str();
}

TEST(SteamLibraryFolders, LinesAsATable) {
    struct Case {
        std::string line;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"\t\"1\"\t\t\"/mnt/games/Steam\"", "/mnt/games/Steam"},
        {"\"\" \"/empty/number\"", "/empty/number"},
        {"\t\"path\"\t\t\"/mnt/games\"", std::nullopt},
        {"\"1\" \"D:\\\\Games\\\\Steam\"", "D:\\\\Games\\\\Steam"},
        {"\"1\" \"/a\" trailing \"b\" end", "/a\" trailing \"b"},
        {"\"2\" \"/with/cr\"\r", "/with/cr"},
        {"\"2\" \"/before\" \r \"after\"", "/before"},
        {"\"2\" \"unclosed\r\"", std::nullopt},
        {"\"3\"\r\"/after/cr\"", "/after/cr"},
        {"\"1\"\"\"", ""},
        {"x\"12\" \"/mid\"", "/mid"},
        {"\"a\" \"1\" \"/second\"", "/second"},
        {"", std::nullopt},
        {"\"1\" \"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(qor::matchSteamLibraryLine(c.line), c.expected);
        // Runs the table through the expression as well, so a wrong expectation shows up as such.
        EXPECT_EQ(oracle(c.line), c.expected);
    }
}

TEST(SteamLibraryFolders, AgreesWithThePatternOnShortLines) {
    // Three of the ten characters are quotes, so that lines of at most 11 characters match often
    // enough. The fixed seed gives the same lines on each run.
    const std::string alphabet = "\"\"\"1 \t\r\va\\";
    std::mt19937 random(1234);
    for (int round = 0; round < 20000; ++round) {
        std::string line(random() % 12, ' ');
        for (char& c : line) c = alphabet[random() % alphabet.size()];
        ASSERT_EQ(qor::matchSteamLibraryLine(line), oracle(line)) << '[' << line << ']';
    }
}

TEST(SteamLibraryFolders, FileTextGivesPathsWithBackslashPairsAsSlashes) {
    const std::string text =
        "\"libraryfolders\"\r\n{\r\n\t\"contentstatsid\"\t\t\"123\"\r\n"
        "\t\"1\"\t\t\"E:\\\\Steam\\\\Library\"\r\n\t\"2\"\t\t\"/three\\\\\\\\\\\\x\"\n}";
    // Each pair of backslashes becomes one slash, so the six before the x give three.
    EXPECT_EQ(qor::parseSteamLibraryFolders(text),
              (std::vector<std::string>{"E:/Steam/Library", "/three///x"}));
    EXPECT_TRUE(qor::parseSteamLibraryFolders("").empty());
}

// A pattern engine that recurses per character overflows the stack on such lines.
TEST(SteamLibraryFolders, MegabyteLines) {
    const std::string path(1 << 20, 'p');
    EXPECT_TRUE(qor::matchSteamLibraryLine("\"1\" \"" + path + "\"") == path);
    EXPECT_FALSE(qor::matchSteamLibraryLine("\"1\" \"" + path).has_value());
    std::string pairs;
    // Every repeat looks like a numbered key but is followed by x, which makes 262144 false starts
    // in one line.
    for (int i = 0; i < (1 << 18); ++i) pairs += "\"1\" x";
    EXPECT_FALSE(qor::matchSteamLibraryLine(pairs).has_value());
    EXPECT_TRUE(qor::matchSteamLibraryLine(pairs + "\"2\" \"" + path + "\"\r") == path);
    EXPECT_EQ(qor::parseSteamLibraryFolders("\"7\" \"" + path + "\"\r\n").size(), 1u);
}

}  // namespace
