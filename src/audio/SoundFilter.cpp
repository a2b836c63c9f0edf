/*
 * Wraps an EFX filter object whose lifetime is the C++ object's, hooking it to a source's direct
 * path by name.
 */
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

// With null as the next filter, the source ends up unfiltered and the slot empty.
void SoundFilter::replace(ALuint source, const SoundFilter*& slot, const SoundFilter* next) {
    if (slot) slot->unbind(source);
    slot = next;
    if (slot) slot->bind(source);
}

}  // namespace qor::sfx
