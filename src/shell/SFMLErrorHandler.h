#pragma once

#include <streambuf>

#include "foundation/Logger.h"

// The buffer behind SFML's error stream: collects characters into lines and logs each
// finished line through the logger "SFML". It sets up no put area, so every character
// reaches overflow(). Each thread collects its own line, so lines written at the same
// time from audio threads and the main thread never mix.
class SFMLErrorHandler : public std::streambuf {
public:
    SFMLErrorHandler();
    ~SFMLErrorHandler() override;
    SFMLErrorHandler(const SFMLErrorHandler&) = delete;
    SFMLErrorHandler& operator=(const SFMLErrorHandler&) = delete;

    // The one handler of the process, installed as the buffer of sf::err().
    static void install();

protected:
    int overflow(int character) override;

private:
    Logger logger;
};
