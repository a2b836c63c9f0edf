#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qor {

enum class ProgramMode { Client, Server };

// "-s" or "--server", exactly and in the second place only, chooses the dedicated server and
// is removed from the list; anything else leaves the list alone and chooses the windowed client.
ProgramMode chooseProgramMode(std::vector<std::string>& arguments);

// Runs the windowed client on the arguments and returns its exit code. The program hands it
// in, so that this library links no window system.
using ClientRunner = std::function<int(const std::vector<std::string>&)>;

// Runs the chosen mode and returns the exit code. An exception that leaves either mode is
// logged at critical level and ends the program with 1 after the destructors ran.
int runProgram(std::vector<std::string> arguments, const ClientRunner& runClient);

}  // namespace qor
