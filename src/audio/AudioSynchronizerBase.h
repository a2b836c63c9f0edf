#pragma once

#include <SFML/System/Time.hpp>

#include "audio/AbstractAudioSource.h"

namespace qor::sfx::sync {

// Applies one status and one time to a group of sources of one kind.
class AudioSynchronizerBase {
public:
    AudioSynchronizerBase() = default;
    AudioSynchronizerBase(const AudioSynchronizerBase&) = delete;
    AudioSynchronizerBase& operator=(const AudioSynchronizerBase&) = delete;
    virtual ~AudioSynchronizerBase() = default;

    void setTime(sf::Time newTime) {
        time = newTime;
        timeSet = true;
    }
    sf::Time getTime() const { return time; }
    bool isTimeSet() const { return timeSet; }
    void setStatus(AbstractAudioSource::Status newStatus) {
        status = newStatus;
        statusSet = true;
    }
    AbstractAudioSource::Status getStatus() const { return status; }
    bool isStatusSet() const { return statusSet; }

    // Sources of another kind are ignored.
    virtual void addSource(AbstractAudioSource& source) = 0;
    virtual void synchronize() = 0;

private:
    sf::Time time;
    bool timeSet = false;
    AbstractAudioSource::Status status = AbstractAudioSource::Playing;
    bool statusSet = false;
};

}  // namespace qor::sfx::sync
