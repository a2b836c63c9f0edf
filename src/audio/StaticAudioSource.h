#pragma once

#include <memory>

#include "audio/AbstractSFMLAudioSource.h"
#include "audio/Sound.h"
#include "audio/SoundResource.h"

namespace qor::sfx {

// Plays a whole decoded sound that is ready.
class StaticAudioSource : public AbstractSFMLAudioSource {
public:
    explicit StaticAudioSource(std::shared_ptr<SoundResource> resource);

    sf::Time getLength() const override;
    void setPlaybackTime(sf::Time time) override;
    sf::Time getPlaybackTime() const override;
    // Loop points are not supported: only the flag counts.
    void setLoop(Loop loop) override;
    Loop getLoop() const override;
    sf::SoundSource& getSource() override { return sound; }
    SynchronizedSource& getSynchronizedSource() override { return sound; }

protected:
    void attachFilter(const SoundFilter* filter) override { sound.setFilter(filter); }

private:
    // Declared before the sound, so the buffer outlives it.
    std::shared_ptr<SoundResource> resource;
    Sound sound;
};

}  // namespace qor::sfx
