#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ProcessRunner.h"

namespace platform {

// Runs a user-configured command pattern without a shell. The pattern is formatted with
// the logger's formatter (fmt syntax: "{}", "{0}", "{1}", ...) over the values, then split
// into words: white space separates, single and double quotes group, a backslash outside
// single quotes takes the next character literally. Every value lands inside the word its
// placeholder stands in, unchanged, whatever characters it holds; nothing else of shell
// syntax (pipes, "&", "$VAR", "$(...)") is interpreted. announce, when given, sees the
// words before the program starts. Throws fmt::format_error for a pattern the formatter
// rejects and std::invalid_argument for an unterminated quote; nothing runs then.
ProcessResult runCommandPattern(ProcessRunner& runner, const std::string& pattern,
                                const std::vector<std::string>& values,
                                const std::function<void(const std::vector<std::string>&)>& announce = {});

// The words of a formatted command pattern, as runCommandPattern runs them.
std::vector<std::string> expandCommandPattern(const std::string& pattern,
                                              const std::vector<std::string>& values);

}  // namespace platform
