#pragma once

#include <AL/al.h>

#include <SFML/Audio/SoundSource.hpp>
#include <SFML/System/Time.hpp>
#include <span>

namespace qor::sfx {

// A sound source that can be prepared at a position and then started or paused together
// with others in one OpenAL call, so that all of them change state at the same sample.
class SynchronizedSource {
public:
    // A healthy stream is ready within a few buffer refills; past this the group starts anyway.
    static inline const sf::Time DefaultReadyWait = sf::seconds(5.f);
    static inline const sf::Time ReadyPoll = sf::milliseconds(5);

    virtual ~SynchronizedSource() = default;

    // Positions the source at the time and queues what it needs, without playing.
    virtual void prepareSynchronizedPlayback(sf::Time time) = 0;
    virtual bool isSynchronizedPlaybackReady() const { return true; }
    virtual ALuint getSourceName() const = 0;
    virtual sf::SoundSource& getSoundSource() = 0;

    // Prepares every source at the time, waits until all are ready (at most waitLimit),
    // then starts or pauses them in one call; Stopped stops them all.
    static void synchronize(sf::SoundSource::Status status, sf::Time time,
                            std::span<SynchronizedSource* const> sources,
                            sf::Time waitLimit = DefaultReadyWait);
    // Without a time: sources that all play or are paused keep their positions; otherwise
    // every source is prepared at its start.
    static void synchronize(sf::SoundSource::Status status, std::span<SynchronizedSource* const> sources);
    // The one OpenAL call: play for Playing, pause for anything else.
    static void synchronizeImpl(sf::SoundSource::Status status, std::span<SynchronizedSource* const> sources);

private:
    static void stopAll(std::span<SynchronizedSource* const> sources);
    static void awaitReady(std::span<SynchronizedSource* const> sources, sf::Time waitLimit);
};

}  // namespace qor::sfx
