/*
 * Turns a command pattern and its values into an argument vector and hands it to a ProcessRunner.
 * The pattern is formatted with markers in place of the values, split into words, and only then
 * are the markers replaced. Quotes, blanks and backslashes in a value therefore never reach the
 * splitter: the pattern open "{}" with the value a b"c gives the two words open and a b"c.
 */
#include "platform/CommandPattern.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <stdexcept>

namespace platform {

namespace {

// Stands in for value i while the pattern is formatted and split: no value and no pattern
// text holds a NUL byte.
std::string marker(std::size_t index) { return std::string(1, '\0') + std::to_string(index) + '\0'; }

// inWord is kept apart from word so that "" yields an empty word, while a run of blanks yields
// none. A backslash that ends the text has nothing to escape and stays as a character.
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                word += c;
        } else if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
            inWord = true;
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != 0) throw std::invalid_argument("Unterminated quote in command line");
    if (inWord) words.push_back(std::move(word));
    return words;
}

void replaceAll(std::string& word, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not searched again.
    for (std::size_t at = word.find(from); at != std::string::npos; at = word.find(from, at + to.size()))
        word.replace(at, from.size(), to);
}

}  // namespace

std::vector<std::string> expandCommandPattern(const std::string& pattern,
                                              const std::vector<std::string>& values) {
    fmt::dynamic_format_arg_store<fmt::format_context> arguments;
    // The NUL at each end of a marker keeps marker 1 from matching inside marker 12.
    for (std::size_t i = 0; i < values.size(); ++i) arguments.push_back(marker(i));
    std::vector<std::string> words = splitWords(fmt::vformat(pattern, arguments));
    for (std::string& word : words)
        for (std::size_t i = 0; i < values.size(); ++i) replaceAll(word, marker(i), values[i]);
    return words;
}

ProcessResult runCommandPattern(ProcessRunner& runner, const std::string& pattern,
                                const std::vector<std::string>& values,
                                const std::function<void(const std::vector<std::string>&)>& announce) {
    std::vector<std::string> words = expandCommandPattern(pattern, values);
    // announce also sees an empty word list, for which nothing is started and started stays false.
    if (announce) announce(words);
    if (words.empty()) return {};
    return runner.run(words, false);
}

}  // namespace platform
