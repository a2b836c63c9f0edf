#include "audio/SoundFilter.h"

#include <AL/efx.h>

#include "audio/EfxFunctions.h"

namespace qor::sfx {

SoundFilter::SoundFilter() { EfxFunctions::get().genFilters(1, &filter); }

SoundFilter::~SoundFilter() { EfxFunctions::get().deleteFilters(1, &filter); }

void SoundFilter::bind(ALuint source) const {
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(filter));
}

void SoundFilter::unbind(ALuint source) const { alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL); }

}  // namespace qor::sfx
