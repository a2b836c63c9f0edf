#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/TimeSource.h"

// A time source for tests: time moves only when advanced; sleeping advances it at once.
class FakeTimeSource : public TimeSource {
public:
    sf::Time now() const override { return sf::microseconds(current.load()); }
    void sleep(sf::Time duration) override {
        slept += duration.asMicroseconds();
        advance(duration);
    }

    void advance(sf::Time duration) { current += duration.asMicroseconds(); }
    sf::Time getSleptTime() const { return sf::microseconds(slept.load()); }

private:
    std::atomic<int64_t> current{0};
    std::atomic<int64_t> slept{0};
};
