#pragma once

#include <AL/al.h>

#include <SFML/Audio/Sound.hpp>

#include "audio/SoundFilter.h"

namespace qor::sfx {

// A sound that reaches its OpenAL source name and carries a filter slot. The filter is
// not owned: its owner keeps it alive while it is attached.
class Sound : public sf::Sound {
public:
    Sound() = default;

    ALuint getSourceName() const { return m_source; }

    // Detaches the current filter, then attaches the given one (none when null).
    void setFilter(const SoundFilter* newFilter);
    const SoundFilter* getFilter() const { return filter; }

private:
    const SoundFilter* filter = nullptr;
};

}  // namespace qor::sfx
