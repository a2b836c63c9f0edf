#pragma once

#include "audio/AudioSynchronizerImpl.h"

namespace qor::sfx::sync {

// Changes the sources one after the other, for sources without a group start of their own.
class DefaultAudioSynchronizer : public AudioSynchronizerImpl<AbstractAudioSource> {
public:
    void synchronize() override;
};

}  // namespace qor::sfx::sync
