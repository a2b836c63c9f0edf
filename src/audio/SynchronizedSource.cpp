/*
 * Starts, pauses or stops several sources as a group. With a time given, each source is prepared
 * there, the group waits for the slowest up to a limit, and one OpenAL call on all the names
 * changes their state. Preparing comes first because that call cannot seek or fill queues.
 */
#include "audio/SynchronizedSource.h"

#include <SFML/System/Sleep.hpp>
#include <algorithm>
#include <vector>

#include "foundation/Logger.h"

namespace qor::sfx {

void SynchronizedSource::synchronize(sf::SoundSource::Status status, sf::Time time,
                                     std::span<SynchronizedSource* const> sources, sf::Time waitLimit) {
    if (status == sf::SoundSource::Stopped) return stopAll(sources);
    for (SynchronizedSource* source : sources) source->prepareSynchronizedPlayback(time);
    awaitReady(sources, waitLimit);
    synchronizeImpl(status, sources);
}

void SynchronizedSource::synchronize(sf::SoundSource::Status status,
                                     std::span<SynchronizedSource* const> sources) {
    if (status == sf::SoundSource::Stopped) return stopAll(sources);
    // One stopped source is enough to send the whole group back to zero: with two playing and one
    // stopped, all three are prepared again. Prepared streams report Paused and so count as
    // started.
    const bool allStarted = std::all_of(sources.begin(), sources.end(), [](SynchronizedSource* source) {
        return source->getSoundSource().getStatus() != sf::SoundSource::Stopped;
    });
    if (allStarted)
        synchronizeImpl(status, sources);
    else
        synchronize(status, sf::Time::Zero, sources);
}

void SynchronizedSource::synchronizeImpl(sf::SoundSource::Status status,
                                         std::span<SynchronizedSource* const> sources) {
    std::vector<ALuint> names;
    names.reserve(sources.size());
    for (SynchronizedSource* source : sources) names.push_back(source->getSourceName());
    const auto count = static_cast<ALsizei>(names.size());
    if (status == sf::SoundSource::Playing)
        alSourcePlayv(count, names.data());
    else
        alSourcePausev(count, names.data());
}

// Goes through each source's own stop(), since a stream also has to end its thread and rewind.
void SynchronizedSource::stopAll(std::span<SynchronizedSource* const> sources) {
    for (SynchronizedSource* source : sources) source->getSoundSource().stop();
}

void SynchronizedSource::awaitReady(std::span<SynchronizedSource* const> sources, sf::Time waitLimit) {
    const auto unready = [&] {
        return std::count_if(sources.begin(), sources.end(), [](SynchronizedSource* source) {
            return !source->isSynchronizedPlaybackReady();
        });
    };
    // Adds up the requested sleeps, not measured time: the default 5 s limit allows 1000 polls of
    // 5 ms. A limit of zero does not sleep at all.
    sf::Time waited;
    while (unready() > 0) {
        if (waited >= waitLimit) {
            Logger("AudioSynchronizer")
                .warn("{} of {} sources not ready after {} ms; starting them anyway", unready(),
                      sources.size(), waitLimit.asMilliseconds());
            return;
        }
        sf::sleep(ReadyPoll);
        waited += ReadyPoll;
    }
}

}  // namespace qor::sfx
