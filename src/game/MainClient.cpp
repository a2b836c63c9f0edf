/*
 * Copies the command line into strings and starts the client with them.
 */
#include <string>
#include <vector>

#include "client/app/ClientProgram.h"
#include "game/ProgramEntry.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    return qor::runProgram(std::move(arguments), qor::runClient);
}
