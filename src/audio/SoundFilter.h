#pragma once

#include <AL/al.h>

namespace qor::sfx {

// One OpenAL EFX filter object, attached to the direct path of OpenAL sources.
class SoundFilter {
public:
    SoundFilter();
    virtual ~SoundFilter();
    SoundFilter(const SoundFilter&) = delete;
    SoundFilter& operator=(const SoundFilter&) = delete;

    void bind(ALuint source) const;
    // Detaches whatever filter the source has.
    void unbind(ALuint source) const;

    ALuint getFilterName() const { return filter; }

    // A sound source's filter slot: detaches the filter in the slot, stores the next one
    // (may be null) and attaches it.
    static void replace(ALuint source, const SoundFilter*& slot, const SoundFilter* next);

protected:
    ALuint filter = 0;
};

}  // namespace qor::sfx
