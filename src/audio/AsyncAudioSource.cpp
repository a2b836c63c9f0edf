/*
 * Plays a sound whose resource may still be loading. Until the buffer is attached, status and
 * playback time are kept in pending fields, and setters and getters work on those; afterwards they
 * go to the sound itself. onTick() watches the resource and makes the switch once, through
 * attachBuffer(), which replays the pending state.
 */
#include "audio/AsyncAudioSource.h"

#include "audio/AsyncAudioSynchronizer.h"
#include "audio/AudioSynchronizerGenerator.h"

namespace qor::sfx {

AsyncAudioSource::AsyncAudioSource(std::shared_ptr<SoundResource> resource, bool async)
    : resource(std::move(resource)), async(async) {}

void AsyncAudioSource::play() { setStatus(Playing); }

void AsyncAudioSource::pause() { setStatus(Paused); }

void AsyncAudioSource::stop() { setStatus(Stopped); }

AbstractAudioSource::Status AsyncAudioSource::getStatus() const {
    return loaded ? AbstractSFMLAudioSource::getStatus() : pendingStatus;
}

sf::Time AsyncAudioSource::getLength() const {
    // An async source reports zero until its buffer is attached, while any other waits for the
    // resource here.
    return checkGetter() && resource->isValid() ? resource->getBuffer().getDuration() : sf::Time::Zero;
}

void AsyncAudioSource::setPlaybackTime(sf::Time time) {
    if (loaded)
        sound.setPlayingOffset(time);
    else
        pendingOffset = time;
}

sf::Time AsyncAudioSource::getPlaybackTime() const {
    return loaded ? sound.getPlayingOffset() : pendingOffset;
}

// Only the on/off flag is used; getLoop() therefore reports the whole sound as the range.
void AsyncAudioSource::setLoop(Loop loop) { sound.setLoop(loop.active); }

AbstractAudioSource::Loop AsyncAudioSource::getLoop() const {
    return Loop{sound.getLoop(), sf::Time::Zero, getLength()};
}

bool AsyncAudioSource::onTick() {
    if (loaded) return false;
    if (!resource->isValid()) {
        // True asks for another tick while the resource is neither valid nor failed. After a
        // failure the source settles as stopped and ticking ends.
        if (!resource->isFailed()) return true;
        pendingStatus = Stopped;
        return false;
    }
    attachBuffer();
    return false;
}

void AsyncAudioSource::attachBuffer() {
    // Repeated or early calls do nothing, so the pending state is applied just once.
    if (loaded || !resource->isValid()) return;
    loaded = true;
    sound.setBuffer(resource->getBuffer());
    // A sound that never played cannot be paused, and it reports no offset until it
    // plays: start it first, then pause it and seek.
    if (pendingStatus != Stopped) sound.play();
    applyStatus(pendingStatus);
    sound.setPlayingOffset(pendingOffset);
}

const sync::AudioSynchronizerGeneratorBase& AsyncAudioSource::getSynchronizerGenerator() const {
    return sync::AudioSynchronizerGenerator<sync::AsyncAudioSynchronizer>::instance();
}

bool AsyncAudioSource::await() const { return resource->await(); }

bool AsyncAudioSource::checkGetter() const { return async ? loaded : await(); }

void AsyncAudioSource::setStatus(Status status) {
    if (loaded)
        applyStatus(status);
    else if (!resource->isFailed())
        pendingStatus = status;
}

void AsyncAudioSource::applyStatus(Status status) {
    switch (status) {
        case Playing:
            sound.play();
            break;
        case Paused:
            sound.pause();
            break;
        default:
            sound.stop();
            break;
    }
}

}  // namespace qor::sfx
