#include "audio/AsyncAudioSynchronizer.h"

namespace qor::sfx::sync {

void AsyncAudioSynchronizer::synchronize() {
    for (AsyncAudioSource* source : getSources()) {
        // A failed load leaves nothing to start.
        if (!source->await()) continue;
        source->attachBuffer();
        inner.addSource(*source);
    }
    if (isStatusSet()) inner.setStatus(getStatus());
    if (isTimeSet()) inner.setTime(getTime());
    inner.synchronize();
}

}  // namespace qor::sfx::sync
