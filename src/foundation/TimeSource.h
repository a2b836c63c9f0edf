#pragma once

#include <SFML/System/Time.hpp>

// The monotonic time and the sleeping that the timers use. The system source reads the
// steady clock and really sleeps; tests hand the timers a fake one.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual sf::Time now() const = 0;
    virtual void sleep(sf::Time duration) = 0;

    static TimeSource& system();
};

// A time source's clock: elapsed time since construction or the last restart.
class TimerClock {
public:
    explicit TimerClock(TimeSource& source = TimeSource::system());

    sf::Time getElapsedTime() const;
    sf::Time restart();
    TimeSource& getSource() const { return *source; }

private:
    TimeSource* source;
    sf::Time start;
};
