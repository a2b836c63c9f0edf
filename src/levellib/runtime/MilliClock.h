// The host's millisecond clock, behind an interface so tests can set the time.
#pragma once

#include <cstdint>

namespace ossar {

class MilliClock {
public:
    virtual ~MilliClock() = default;
    // Milliseconds since an arbitrary start, wrapping in 32 bits.
    virtual int32_t milliseconds() const = 0;
};

class SteadyMilliClock final : public MilliClock {
public:
    int32_t milliseconds() const override;
};

class ManualMilliClock final : public MilliClock {
public:
    int32_t milliseconds() const override { return now_; }
    void set(int32_t now) { now_ = now; }
    void advance(int32_t ms) {
        now_ = static_cast<int32_t>(static_cast<uint32_t>(now_) + static_cast<uint32_t>(ms));
    }

private:
    int32_t now_ = 0;
};

}  // namespace ossar
