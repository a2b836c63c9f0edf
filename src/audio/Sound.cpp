#include "audio/Sound.h"

namespace qor::sfx {

void Sound::prepareSynchronizedPlayback(sf::Time time) {
    // A group start of a playing source would restart it from the beginning: pause it, so
    // that it resumes at the offset.
    if (getStatus() == Playing) alSourcePause(m_source);
    alSourcef(m_source, AL_SEC_OFFSET, time.asSeconds());
}

void Sound::setFilter(const SoundFilter* newFilter) { SoundFilter::replace(m_source, filter, newFilter); }

}  // namespace qor::sfx
