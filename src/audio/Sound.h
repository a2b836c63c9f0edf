#pragma once

#include <AL/al.h>

#include <SFML/Audio/Sound.hpp>

#include "audio/SoundFilter.h"
#include "audio/SynchronizedSource.h"

namespace qor::sfx {

// A sound that reaches its OpenAL source name, carries a filter slot and takes part in
// group starts. The filter is not owned: its owner keeps it alive while it is attached.
class Sound : public sf::Sound, public SynchronizedSource {
public:
    Sound() = default;

    ALuint getSourceName() const override { return m_source; }
    sf::SoundSource& getSoundSource() override { return *this; }
    // Sets the source's offset; a sound is always ready.
    void prepareSynchronizedPlayback(sf::Time time) override;

    // Detaches the current filter, then attaches the given one (none when null).
    void setFilter(const SoundFilter* newFilter);
    const SoundFilter* getFilter() const { return filter; }

private:
    const SoundFilter* filter = nullptr;
};

}  // namespace qor::sfx
