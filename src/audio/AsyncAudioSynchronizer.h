#pragma once

#include "audio/AsyncAudioSource.h"
#include "audio/AudioSynchronizerImpl.h"
#include "audio/SFMLAudioSynchronizer.h"

namespace qor::sfx::sync {

// Waits for the sources' loads, attaches their buffers and then starts them as one group.
class AsyncAudioSynchronizer : public AudioSynchronizerImpl<AsyncAudioSource> {
public:
    void synchronize() override;

private:
    SFMLAudioSynchronizer inner;
};

}  // namespace qor::sfx::sync
