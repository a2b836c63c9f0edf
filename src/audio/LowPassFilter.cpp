#include "audio/LowPassFilter.h"

#include <AL/efx.h>

#include "audio/EfxFunctions.h"

namespace qor::sfx {

LowPassFilter::LowPassFilter() {
    EfxFunctions::get().filteri(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    setGain(1.f);
    setHighFrequencyGain(1.f);
}

void LowPassFilter::setGain(float gain) { setParameter(AL_LOWPASS_GAIN, gain); }

float LowPassFilter::getGain() const { return getParameter(AL_LOWPASS_GAIN); }

void LowPassFilter::setHighFrequencyGain(float gain) { setParameter(AL_LOWPASS_GAINHF, gain); }

float LowPassFilter::getHighFrequencyGain() const { return getParameter(AL_LOWPASS_GAINHF); }

void LowPassFilter::setParameter(ALenum parameter, float value) {
    // The device accepts gains above 1 that the filter model does not allow; the negated
    // test also refuses NaN.
    if (!(value >= 0.f && value <= 1.f)) return;
    EfxFunctions::get().filterf(filter, parameter, value);
}

float LowPassFilter::getParameter(ALenum parameter) const {
    float value = 1.f;
    EfxFunctions::get().getFilterf(filter, parameter, &value);
    return value;
}

}  // namespace qor::sfx
