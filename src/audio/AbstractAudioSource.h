#pragma once

#include <SFML/System/Time.hpp>
#include <SFML/System/Vector3.hpp>
#include <cstdint>

namespace qor::sfx {

namespace sync {
class AudioSynchronizerGeneratorBase;
}

// What scripts can do with one sound, whatever plays it.
class AbstractAudioSource {
public:
    enum Status : std::int32_t { Stopped = 0, Playing = 1, Paused = 2 };

    struct Loop {
        bool active = false;
        sf::Time start;
        sf::Time end;
    };

    struct Filter {
        enum Type : std::int32_t { None = 0, LowPass = 1 };
        std::int32_t type = None;
        float gain = 1.f;
        // Carried for completeness; the low-pass filter does not use it.
        float gainLF = 1.f;
        float gainHF = 1.f;
    };

    AbstractAudioSource() = default;
    AbstractAudioSource(const AbstractAudioSource&) = delete;
    AbstractAudioSource& operator=(const AbstractAudioSource&) = delete;
    virtual ~AbstractAudioSource() = default;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual Status getStatus() const = 0;
    virtual sf::Time getLength() const = 0;
    virtual void setPlaybackTime(sf::Time time) = 0;
    virtual sf::Time getPlaybackTime() const = 0;
    // Volume on a 0..1 scale.
    virtual void setVolume(float volume) = 0;
    virtual float getVolume() const = 0;
    virtual void setPitch(float pitch) = 0;
    virtual float getPitch() const = 0;
    virtual void setLoop(Loop loop) = 0;
    virtual Loop getLoop() const = 0;
    virtual void setPosition(sf::Vector3f position) = 0;
    virtual sf::Vector3f getPosition() const = 0;
    virtual void setAttenuation(float attenuation) = 0;
    virtual float getAttenuation() const = 0;
    virtual void setMinimumDistance(float distance) = 0;
    virtual float getMinimumDistance() const = 0;
    virtual void setFilter(Filter filter) = 0;
    virtual Filter getFilter() const = 0;
    // The maker of the synchronizer kind that starts this source in a group.
    virtual const sync::AudioSynchronizerGeneratorBase& getSynchronizerGenerator() const;

    // Called when the player adds the source and then every player tick while it returns
    // true, which means the source still waits for something.
    virtual bool onTick() { return false; }
};

}  // namespace qor::sfx
