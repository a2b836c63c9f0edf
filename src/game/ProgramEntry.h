#pragma once

#include <string>
#include <vector>

namespace qor {

enum class ProgramMode { Client, Server };

// "-s" or "--server", exactly and in the second place only, chooses the dedicated server and
// is removed from the list; anything else leaves the list alone and chooses the windowed client.
ProgramMode chooseProgramMode(std::vector<std::string>& arguments);

// Runs the chosen mode and returns the exit code. An exception that leaves either mode is
// logged at critical level and ends the program with 1 after the destructors ran.
int runProgram(std::vector<std::string> arguments);

}  // namespace qor
