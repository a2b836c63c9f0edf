/*
 * Measures elapsed time against a stored start, read from the steady clock by default.
 */
#include "foundation/TimeSource.h"

#include <SFML/System/Sleep.hpp>
#include <chrono>

namespace {

class SystemTimeSource : public TimeSource {
public:
    sf::Time now() const override {
        const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
        return sf::microseconds(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
    }
    void sleep(sf::Time duration) override { sf::sleep(duration); }
};

}  // namespace

// Built on the first call, so static objects elsewhere can use it during their own initialisation.
TimeSource& TimeSource::system() {
    static SystemTimeSource source;
    return source;
}

TimerClock::TimerClock(TimeSource& source) : source(&source), start(source.now()) {}

sf::Time TimerClock::getElapsedTime() const { return source->now() - start; }

sf::Time TimerClock::restart() {
    // One reading ends this interval and starts the next, so no time is lost between them.
    const sf::Time now = source->now();
    const sf::Time elapsed = now - start;
    start = now;
    return elapsed;
}
