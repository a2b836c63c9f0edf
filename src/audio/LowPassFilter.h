#pragma once

#include "audio/SoundFilter.h"

namespace qor::sfx {

// A low-pass EFX filter. Gains lie in 0..1; other values (and NaN) are refused and the
// value in force stays. The getters read the values back from OpenAL.
class LowPassFilter : public SoundFilter {
public:
    LowPassFilter();

    void setGain(float gain);
    float getGain() const;
    void setHighFrequencyGain(float gain);
    float getHighFrequencyGain() const;

private:
    void setParameter(ALenum parameter, float value);
    float getParameter(ALenum parameter) const;
};

}  // namespace qor::sfx
