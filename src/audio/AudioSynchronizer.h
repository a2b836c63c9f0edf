#pragma once

#include <memory>
#include <vector>

#include "audio/AudioSynchronizerBase.h"

namespace qor::sfx {

// One synchronizer per kind of source in a group; each kind starts with its own call.
class AudioSynchronizer {
public:
    explicit AudioSynchronizer(std::vector<std::unique_ptr<sync::AudioSynchronizerBase>> synchronizers);
    AudioSynchronizer(AudioSynchronizer&&) noexcept = default;
    AudioSynchronizer& operator=(AudioSynchronizer&&) noexcept = default;

    void setStatus(AbstractAudioSource::Status status);
    void setTime(sf::Time time);
    void synchronize();
    std::size_t getSynchronizerCount() const { return synchronizers.size(); }

private:
    std::vector<std::unique_ptr<sync::AudioSynchronizerBase>> synchronizers;
};

}  // namespace qor::sfx
