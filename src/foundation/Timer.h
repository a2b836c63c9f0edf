#pragma once

#include <SFML/System/Time.hpp>

#include "foundation/TimeSource.h"

// Fires once per fixed step; after a stall, one true tick per missed step until caught up.
class Timer {
public:
    explicit Timer(sf::Time step = sf::milliseconds(1000), TimeSource& source = TimeSource::system());

    bool tick();
    void reset();
    void resetHigh();
    void setTime(sf::Time step);
    sf::Time getTime() const { return step; }
    float getCurrentRatio() const;

private:
    TimerClock clock;
    sf::Time mark;
    sf::Time step;
};

// Sleeps away the rest of each frame; an overrun frame restarts the rhythm from now.
class FramerateTimer {
public:
    explicit FramerateTimer(sf::Time frameTime = sf::microseconds(16666),
                            TimeSource& source = TimeSource::system());

    void tick();
    void reset();
    void setFrameTime(sf::Time frameTime);
    sf::Time getFrameTime() const { return frameTime; }

private:
    TimerClock clock;
    sf::Time deadline;
    sf::Time frameTime;
};

// Tells whether a deadline has passed.
class Countdown {
public:
    explicit Countdown(sf::Time duration = sf::Time::Zero, TimeSource& source = TimeSource::system());

    void restart(sf::Time duration);
    sf::Time getRemainingTime() const;
    sf::Time getOvertime() const;
    bool expired() const;

private:
    TimerClock clock;
    sf::Time deadline;
};

// Accumulates running time across starts and stops.
class Stopwatch {
public:
    explicit Stopwatch(TimeSource& source = TimeSource::system());

    void start();
    void stop();
    void reset();
    bool isRunning() const { return running; }
    sf::Time getTime() const;

private:
    bool running = false;
    TimerClock clock;
    sf::Time accumulated;
};
