/*
 * Collects the synchronized part of each source and passes the whole group to SynchronizedSource
 * in a single call, with the time only if one was set.
 */
#include "audio/SFMLAudioSynchronizer.h"

#include <vector>

namespace qor::sfx::sync {

sf::SoundSource::Status SFMLAudioSynchronizer::convertStatusToSFML(AbstractAudioSource::Status status) {
    switch (status) {
        case AbstractAudioSource::Playing:
            return sf::SoundSource::Playing;
        case AbstractAudioSource::Paused:
            return sf::SoundSource::Paused;
        default:
            return sf::SoundSource::Stopped;
    }
}

void SFMLAudioSynchronizer::synchronize() {
    const std::vector<AbstractSFMLAudioSource*>& sources = getSources();
    // An empty group has no front element to take a status from.
    if (sources.empty()) return;
    // Without a requested status, the first source added decides for all, so the others may change
    // theirs.
    const AbstractAudioSource::Status status = isStatusSet() ? getStatus() : sources.front()->getStatus();
    std::vector<SynchronizedSource*> group;
    group.reserve(sources.size());
    for (AbstractSFMLAudioSource* source : sources) group.push_back(&source->getSynchronizedSource());
    if (isTimeSet())
        SynchronizedSource::synchronize(convertStatusToSFML(status), getTime(), group);
    else
        SynchronizedSource::synchronize(convertStatusToSFML(status), group);
}

}  // namespace qor::sfx::sync
