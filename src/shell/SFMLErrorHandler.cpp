#include "shell/SFMLErrorHandler.h"

#include <SFML/System/Err.hpp>
#include <string>

#include "foundation/StackTrace.h"

namespace {

std::string& threadLineBuffer() {
    thread_local std::string line;
    return line;
}

}  // namespace

SFMLErrorHandler::SFMLErrorHandler() : logger("SFML") {}

SFMLErrorHandler::~SFMLErrorHandler() {
    // SFML may still write to its stream while the process shuts down.
    if (sf::err().rdbuf() == this) sf::err().rdbuf(nullptr);
}

void SFMLErrorHandler::install() {
    // sf::err() is made before the handler, so it outlives the handler at exit.
    std::ostream& stream = sf::err();
    static SFMLErrorHandler handler;
    stream.rdbuf(&handler);
}

int SFMLErrorHandler::overflow(int character) {
    std::string& line = threadLineBuffer();
    if (character == '\n') {
        logger.error("{}", line);
        logger.debug("Stack trace:\n{}", StackTrace::generate(0).toString());
        line.clear();
    } else {
        line.push_back(static_cast<char>(character));
    }
    return 0;
}
