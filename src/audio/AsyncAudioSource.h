#pragma once

#include <memory>

#include "audio/AbstractSFMLAudioSource.h"
#include "audio/Sound.h"
#include "audio/SoundResource.h"

namespace qor::sfx {

// Plays a sound whose buffer a loader thread still decodes. Status and position requests
// made before the buffer is attached are remembered and applied when it is; once the
// load has failed the source stays stopped.
class AsyncAudioSource : public AbstractSFMLAudioSource {
public:
    // With async set, getters answer at once instead of waiting for the load.
    AsyncAudioSource(std::shared_ptr<SoundResource> resource, bool async);

    void play() override;
    void pause() override;
    void stop() override;
    Status getStatus() const override;
    sf::Time getLength() const override;
    void setPlaybackTime(sf::Time time) override;
    sf::Time getPlaybackTime() const override;
    void setLoop(Loop loop) override;
    Loop getLoop() const override;
    bool onTick() override;
    sf::SoundSource& getSource() override { return sound; }
    SynchronizedSource& getSynchronizedSource() override { return sound; }
    const sync::AudioSynchronizerGeneratorBase& getSynchronizerGenerator() const override;

    bool await() const;
    bool checkGetter() const;
    void setStatus(Status status);
    bool isLoaded() const { return loaded; }
    // Once loaded: attaches the buffer with the remembered status and offset.
    void attachBuffer();

protected:
    void attachFilter(const SoundFilter* filter) override { sound.setFilter(filter); }

private:
    void applyStatus(Status status);

    // Declared before the sound, so the buffer outlives it.
    std::shared_ptr<SoundResource> resource;
    Sound sound;
    bool async;
    bool loaded = false;
    Status pendingStatus = Stopped;
    sf::Time pendingOffset;
};

}  // namespace qor::sfx
