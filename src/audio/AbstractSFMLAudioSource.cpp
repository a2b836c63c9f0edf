/*
 * Forwards playback, volume, pitch and placement to the sound source that the derived class
 * returns from getSource(), so that source holds the state and the getters read it back. Volume
 * and status are converted between the two interfaces on the way. The filter is the one thing kept
 * here: it is built on demand and handed over through attachFilter().
 */
#include "audio/AbstractSFMLAudioSource.h"

#include "audio/AudioSynchronizerGenerator.h"
#include "audio/SFMLAudioSynchronizer.h"

namespace qor::sfx {

void AbstractSFMLAudioSource::play() { getSource().play(); }

void AbstractSFMLAudioSource::pause() { getSource().pause(); }

void AbstractSFMLAudioSource::stop() { getSource().stop(); }

AbstractAudioSource::Status AbstractSFMLAudioSource::getStatus() const {
    switch (getSource().getStatus()) {
        case sf::SoundSource::Playing:
            return Playing;
        case sf::SoundSource::Paused:
            return Paused;
        default:
            return Stopped;
    }
}

// The sound source counts volume from 0 to 100, so 0.5 is passed on as 50 and getVolume() divides
// it back.
void AbstractSFMLAudioSource::setVolume(float volume) { getSource().setVolume(volume * 100.f); }

float AbstractSFMLAudioSource::getVolume() const { return getSource().getVolume() / 100.f; }

void AbstractSFMLAudioSource::setPitch(float pitch) { getSource().setPitch(pitch); }

float AbstractSFMLAudioSource::getPitch() const { return getSource().getPitch(); }

void AbstractSFMLAudioSource::setPosition(sf::Vector3f position) { getSource().setPosition(position); }

sf::Vector3f AbstractSFMLAudioSource::getPosition() const { return getSource().getPosition(); }

void AbstractSFMLAudioSource::setAttenuation(float attenuation) { getSource().setAttenuation(attenuation); }

float AbstractSFMLAudioSource::getAttenuation() const { return getSource().getAttenuation(); }

void AbstractSFMLAudioSource::setMinimumDistance(float distance) { getSource().setMinDistance(distance); }

float AbstractSFMLAudioSource::getMinimumDistance() const { return getSource().getMinDistance(); }

void AbstractSFMLAudioSource::setFilter(Filter filter) {
    // The old filter is detached before it is destroyed, so the sound source does not keep a
    // pointer to a dead object. A type other than LowPass stops after this and leaves the sound
    // unfiltered.
    attachFilter(nullptr);
    lowPass.reset();
    if (filter.type != Filter::LowPass) return;
    lowPass = std::make_unique<LowPassFilter>();
    lowPass->setGain(filter.gain);
    lowPass->setHighFrequencyGain(filter.gainHF);
    attachFilter(lowPass.get());
}

AbstractAudioSource::Filter AbstractSFMLAudioSource::getFilter() const {
    if (!lowPass) return Filter{};
    // The low-frequency gain is not stored, so it reads back as 1 whatever was set.
    return Filter{Filter::LowPass, lowPass->getGain(), 1.f, lowPass->getHighFrequencyGain()};
}

const sync::AudioSynchronizerGeneratorBase& AbstractSFMLAudioSource::getSynchronizerGenerator() const {
    return sync::AudioSynchronizerGenerator<sync::SFMLAudioSynchronizer>::instance();
}

}  // namespace qor::sfx
