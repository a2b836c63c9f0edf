#pragma once

#include <SFML/Audio/SoundSource.hpp>

#include "audio/AbstractSFMLAudioSource.h"
#include "audio/AudioSynchronizerImpl.h"

namespace qor::sfx::sync {

// Prepares its sources and starts or pauses them in one audio-library call.
class SFMLAudioSynchronizer : public AudioSynchronizerImpl<AbstractSFMLAudioSource> {
public:
    static sf::SoundSource::Status convertStatusToSFML(AbstractAudioSource::Status status);
    void synchronize() override;
};

}  // namespace qor::sfx::sync
