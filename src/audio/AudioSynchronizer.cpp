/*
 * Passes one status and one time on to each synchronizer of a group, which only remember them;
 * nothing reaches the sources until synchronize is called, and an empty group does nothing.
 */
#include "audio/AudioSynchronizer.h"

namespace qor::sfx {

AudioSynchronizer::AudioSynchronizer(std::vector<std::unique_ptr<sync::AudioSynchronizerBase>> synchronizers)
    : synchronizers(std::move(synchronizers)) {}

void AudioSynchronizer::setStatus(AbstractAudioSource::Status status) {
    for (auto& synchronizer : synchronizers) synchronizer->setStatus(status);
}

void AudioSynchronizer::setTime(sf::Time time) {
    for (auto& synchronizer : synchronizers) synchronizer->setTime(time);
}

void AudioSynchronizer::synchronize() {
    for (auto& synchronizer : synchronizers) synchronizer->synchronize();
}

}  // namespace qor::sfx
