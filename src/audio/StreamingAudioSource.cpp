/*
 * Plays encoded bytes through a padded stream, turning a loop's start and end into the stream's
 * loop span and silence.
 */
#include "audio/StreamingAudioSource.h"

#include <algorithm>

namespace qor::sfx {

StreamingAudioSource::StreamingAudioSource(std::vector<char> data) : bytes(std::move(data)) {
    valid = !bytes.empty() && stream.openFromMemory(bytes.data(), bytes.size());
}

sf::Time StreamingAudioSource::getLength() const { return stream.getDuration(); }

void StreamingAudioSource::setPlaybackTime(sf::Time time) { stream.setPlayingOffset(time); }

sf::Time StreamingAudioSource::getPlaybackTime() const { return stream.getPlayingOffset(); }

void StreamingAudioSource::setLoop(Loop newLoop) {
    stream.setLoop(newLoop.active);
    if (newLoop.active) {
        // An end of zero means the end of the data. For 10 s of data, a loop from 2 to 12 s gets a
        // span of 10 s and 2 s of padding.
        if (newLoop.end <= sf::Time::Zero) newLoop.end = getLength();
        stream.setLoopPoints(sf::Music::TimeSpan(newLoop.start, newLoop.end - newLoop.start));
        stream.setPaddingLength(std::max(newLoop.end - getLength(), sf::Time::Zero));
    }
    loop = newLoop;
}

}  // namespace qor::sfx
