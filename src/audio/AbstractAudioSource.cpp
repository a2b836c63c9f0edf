/*
 * Gives sources that do not override the choice the generator for DefaultAudioSynchronizer as
 * their way into group starts.
 */
#include "audio/AbstractAudioSource.h"

#include "audio/AudioSynchronizerGenerator.h"
#include "audio/DefaultAudioSynchronizer.h"

namespace qor::sfx {

const sync::AudioSynchronizerGeneratorBase& AbstractAudioSource::getSynchronizerGenerator() const {
    return sync::AudioSynchronizerGenerator<sync::DefaultAudioSynchronizer>::instance();
}

}  // namespace qor::sfx
