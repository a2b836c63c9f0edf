/*
 * Writes one error line while both logging levels are lowered just enough to let it through, then
 * puts the levels back.
 */
#include "foundation/StartFailureLog.h"

#include <algorithm>

namespace qor {

namespace {

// Lower is more verbose: off becomes error, debug stays debug.
Logger::Level showingErrors(Logger::Level level) { return std::min(level, Logger::Level::error); }

}  // namespace

void logStartFailure(Logger& logger, const std::string& text) {
    const Logger::Level console = Logger::getConsoleLoggingLevel();
    const Logger::Level file = Logger::getFileLoggingLevel();
    Logger::setConsoleLoggingLevel(showingErrors(console));
    Logger::setFileLoggingLevel(showingErrors(file));
    logger.error(text);
    Logger::setConsoleLoggingLevel(console);
    Logger::setFileLoggingLevel(file);
}

}  // namespace qor
