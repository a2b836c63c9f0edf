/*
 * Averages recent frame times in a ring buffer with a running sum, so a tick never has to add up
 * the whole window.
 */
#include "foundation/FPS.h"

#include <cmath>
#include <limits>

FpsCounter::FpsCounter(TimeSource& source) : clock(source) { frameTimes.reserve(sampleSize); }

void FpsCounter::setSampleSize(unsigned int size) {
    sampleSize = size == 0 ? 1 : size;
    frameTimes.reserve(sampleSize);
    reset();
}

// fps keeps its last value until the next tick.
void FpsCounter::reset() {
    frameTimes.clear();
    index = 0;
    total = sf::Time::Zero;
}

void FpsCounter::tick() {
    const sf::Time frameTime = clock.restart();
    if (static_cast<unsigned int>(index) >= sampleSize) index = 0;
    // Stays zero while the window is still filling, as no older frame is replaced.
    sf::Time old = sf::Time::Zero;
    if (static_cast<std::size_t>(index) < frameTimes.size())
        old = frameTimes[index];
    else
        frameTimes.resize(index + 1);
    frameTimes[index] = frameTime;
    total += frameTime - old;
    const int64_t mean = total.asMicroseconds() / static_cast<int64_t>(frameTimes.size());
    ++index;
    // A mean of 16667 microseconds gives about 60.
    fps = 1000000.f / static_cast<float>(mean);
}

int FpsCounter::getFPSi() const {
    const float rounded = std::floor(fps + 0.5f);
    // An infinite rate (frames shorter than a microsecond) has no integer form.
    if (!(rounded < static_cast<float>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}
