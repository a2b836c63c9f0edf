/*
 * Picks server or client mode from the arguments, runs it and turns an escaping exception into
 * exit code 1.
 */
#include "game/ProgramEntry.h"

#include <exception>

#include "foundation/Error.h"
#include "foundation/Logger.h"
#include "game/QORServer.h"

namespace qor {
namespace {

std::string describe(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) return own->getErrorText();
    return error.what();
}

int runServer(const std::vector<std::string>& arguments) {
    // Being local, the server is destroyed during unwinding, before the handler in runProgram logs
    // the error.
    QORServer server;
    return server.run(arguments);
}

}  // namespace

ProgramMode chooseProgramMode(std::vector<std::string>& arguments) {
    if (arguments.size() >= 2 && (arguments[1] == "-s" || arguments[1] == "--server")) {
        // The program name stays first: {"qor", "-s", "x"} becomes {"qor", "x"}.
        arguments.erase(arguments.begin() + 1);
        return ProgramMode::Server;
    }
    return ProgramMode::Client;
}

int runProgram(std::vector<std::string> arguments, const ClientRunner& runClient) {
    try {
        if (chooseProgramMode(arguments) == ProgramMode::Server) return runServer(arguments);
        return runClient(arguments);
    } catch (const std::exception& error) {
        // Both modes end up here, since the mode is chosen and run inside the same try block.
        Logger("Main").critical("Fatal error: {}", describe(error));
        return 1;
    }
}

}  // namespace qor
