/*
 * Walks through the group source by source, seeking before it changes the status, so that playback
 * begins at the requested time; a time or status that was never set changes nothing.
 */
#include "audio/DefaultAudioSynchronizer.h"

namespace qor::sfx::sync {

void DefaultAudioSynchronizer::synchronize() {
    for (AbstractAudioSource* source : getSources()) {
        if (isTimeSet()) source->setPlaybackTime(getTime());
        if (!isStatusSet()) continue;
        switch (getStatus()) {
            case AbstractAudioSource::Playing:
                source->play();
                break;
            case AbstractAudioSource::Paused:
                source->pause();
                break;
            default:
                source->stop();
                break;
        }
    }
}

}  // namespace qor::sfx::sync
