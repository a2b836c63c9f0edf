#pragma once

#include <SFML/Audio/SoundSource.hpp>
#include <memory>

#include "audio/AbstractAudioSource.h"
#include "audio/LowPassFilter.h"
#include "audio/SynchronizedSource.h"

namespace qor::sfx {

// Base of the sources that play through one audio-library sound source. Owns the source's
// low-pass filter; derived classes hold the sound source, so it goes before the filter.
class AbstractSFMLAudioSource : public AbstractAudioSource {
public:
    void play() override;
    void pause() override;
    void stop() override;
    Status getStatus() const override;
    void setVolume(float volume) override;
    float getVolume() const override;
    void setPitch(float pitch) override;
    float getPitch() const override;
    void setPosition(sf::Vector3f position) override;
    sf::Vector3f getPosition() const override;
    void setAttenuation(float attenuation) override;
    float getAttenuation() const override;
    void setMinimumDistance(float distance) override;
    float getMinimumDistance() const override;
    void setFilter(Filter filter) override;
    Filter getFilter() const override;
    const sync::AudioSynchronizerGeneratorBase& getSynchronizerGenerator() const override;

    virtual sf::SoundSource& getSource() = 0;
    const sf::SoundSource& getSource() const {
        return const_cast<AbstractSFMLAudioSource*>(this)->getSource();
    }
    // The same sound source, as a member of group starts.
    virtual SynchronizedSource& getSynchronizedSource() = 0;

protected:
    // Puts the filter into the sound source's filter slot (none when null).
    virtual void attachFilter(const SoundFilter* filter) = 0;

private:
    std::unique_ptr<LowPassFilter> lowPass;
};

}  // namespace qor::sfx
