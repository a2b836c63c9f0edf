/*
 * Compares a clock's elapsed time with a stored mark or deadline, or adds it up, whenever a caller
 * asks; nothing runs in the background. While on schedule, fixed steps are added to the stored
 * point rather than to the present, so small delays do not build up.
 */
#include "foundation/Timer.h"

Timer::Timer(sf::Time step, TimeSource& source) : clock(source), mark(clock.getElapsedTime()), step(step) {}

bool Timer::tick() {
    if (clock.getElapsedTime() - mark < step) return false;
    // Moves by one step, not to now: with 100 ms steps and 350 ms passed, three calls return true
    // and 50 ms carry over.
    mark += step;
    return true;
}

void Timer::reset() { mark = clock.getElapsedTime(); }

// A mark one step in the past makes the next tick() fire at once.
void Timer::resetHigh() { mark = clock.getElapsedTime() - step; }

void Timer::setTime(sf::Time newStep) {
    step = newStep;
    reset();
}

float Timer::getCurrentRatio() const {
    return (clock.getElapsedTime() - mark).asSeconds() / step.asSeconds();
}

FramerateTimer::FramerateTimer(sf::Time frameTime, TimeSource& source)
    : clock(source), deadline(clock.getElapsedTime() + frameTime), frameTime(frameTime) {}

void FramerateTimer::tick() {
    const sf::Time remaining = deadline - clock.getElapsedTime();
    if (remaining < sf::Time::Zero) {
        // Late frames are not made up for; the next one gets a full frame time.
        deadline = clock.getElapsedTime() + frameTime;
        return;
    }
    clock.getSource().sleep(remaining);
    deadline += frameTime;
}

void FramerateTimer::reset() { deadline = clock.getElapsedTime() + frameTime; }

void FramerateTimer::setFrameTime(sf::Time newFrameTime) {
    frameTime = newFrameTime;
    reset();
}

Countdown::Countdown(sf::Time duration, TimeSource& source)
    : clock(source), deadline(clock.getElapsedTime() + duration) {}

void Countdown::restart(sf::Time duration) { deadline = clock.getElapsedTime() + duration; }

sf::Time Countdown::getRemainingTime() const {
    const sf::Time remaining = deadline - clock.getElapsedTime();
    return remaining < sf::Time::Zero ? sf::Time::Zero : remaining;
}

// Negative until the deadline.
sf::Time Countdown::getOvertime() const { return clock.getElapsedTime() - deadline; }

bool Countdown::expired() const { return clock.getElapsedTime() >= deadline; }

Stopwatch::Stopwatch(TimeSource& source) : clock(source) {}

void Stopwatch::start() {
    // Starting again while running must not restart the clock, or the time since the first start()
    // would be lost.
    if (running) return;
    running = true;
    clock.restart();
}

void Stopwatch::stop() {
    if (!running) return;
    accumulated += clock.getElapsedTime();
    running = false;
}

void Stopwatch::reset() {
    running = false;
    accumulated = sf::Time::Zero;
}

sf::Time Stopwatch::getTime() const { return running ? accumulated + clock.getElapsedTime() : accumulated; }
