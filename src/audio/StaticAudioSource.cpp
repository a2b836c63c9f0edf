/*
 * Plays a fully decoded buffer through one sound, with the length taken from the shared resource.
 */
#include "audio/StaticAudioSource.h"

namespace qor::sfx {

StaticAudioSource::StaticAudioSource(std::shared_ptr<SoundResource> resource)
    : resource(std::move(resource)) {
    // The resource must be ready by now: no later method here attaches the buffer.
    if (this->resource->isValid()) sound.setBuffer(this->resource->getBuffer());
}

// May block until decoding ends; a failed load has length zero.
sf::Time StaticAudioSource::getLength() const {
    return resource->await() ? resource->getBuffer().getDuration() : sf::Time::Zero;
}

void StaticAudioSource::setPlaybackTime(sf::Time time) { sound.setPlayingOffset(time); }

sf::Time StaticAudioSource::getPlaybackTime() const { return sound.getPlayingOffset(); }

void StaticAudioSource::setLoop(Loop loop) { sound.setLoop(loop.active); }

AbstractAudioSource::Loop StaticAudioSource::getLoop() const {
    return Loop{sound.getLoop(), sf::Time::Zero, getLength()};
}

}  // namespace qor::sfx
