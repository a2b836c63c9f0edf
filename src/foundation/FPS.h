/*
 * Declares a frame rate counter: call tick() once per frame, then read the rate as a float or a
 * rounded integer.
 */
#pragma once

#include <SFML/System/Time.hpp>
#include <vector>

#include "foundation/TimeSource.h"

// Frames per second over a sliding window of frame times.
class FpsCounter {
public:
    explicit FpsCounter(TimeSource& source = TimeSource::system());

    void setSampleSize(unsigned int size);
    unsigned int getSampleSize() const { return sampleSize; }
    void reset();
    void tick();
    float getFPS() const { return fps; }
    int getFPSi() const;

private:
    TimerClock clock;
    int index = 0;
    unsigned int sampleSize = 70;
    std::vector<sf::Time> frameTimes;
    // Sum of frameTimes; both must change together.
    sf::Time total;
    float fps = 0.f;
};
