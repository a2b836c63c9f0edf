/*
 * Adds silence behind the music as a second phase of the stream. onGetData passes on decoded
 * chunks until Music reports an end, then handleOvershoot delivers zeros until the padding is used
 * up and its false lets the stream loop or finish.
 */
#include "audio/PaddedAudioStream.h"

#include <algorithm>
#include <vector>

namespace qor::sfx {

const sf::Int16* PaddedAudioStream::getPaddingBuffer() {
    static const std::vector<sf::Int16> buffer(PaddingBufferSamples, 0);
    return buffer.data();
}

void PaddedAudioStream::setPaddingLength(sf::Time length) {
    const std::int64_t samples = std::max<std::int64_t>(timeToSamples(length), 0);
    std::lock_guard lock(mutex);
    paddingLength = static_cast<std::uint64_t>(samples);
}

sf::Time PaddedAudioStream::getPaddingLength() const {
    std::uint64_t samples;
    {
        std::lock_guard lock(mutex);
        samples = paddingLength;
    }
    return samplesToTime(samples);
}

bool PaddedAudioStream::onGetData(Chunk& data) {
    if (inPadding.load()) return handleOvershoot(data);
    if (Music::onGetData(data)) return true;
    inPadding.store(true);
    // The last decoded samples must still be played, so the silence starts with the next chunk.
    if (data.sampleCount > 0) return true;
    return handleOvershoot(data);
}

bool PaddedAudioStream::handleOvershoot(Chunk& data) {
    std::lock_guard lock(mutex);
    const std::uint64_t remaining = paddingLength > paddingPosition ? paddingLength - paddingPosition : 0;
    const std::uint64_t channels = std::max(getChannelCount(), 1u);
    // Whole frames only. In stereo, a padding of 40000 samples comes as chunks of 32768 and 7232,
    // and the third call ends it.
    const std::uint64_t frames = std::min(remaining, PaddingBufferSamples) / channels;
    // Less than one frame left ends the padding too, so a looping stream jumps back.
    if (frames == 0) {
        paddingPosition = 0;
        inPadding.store(false);
        data.samples = nullptr;
        data.sampleCount = 0;
        return false;
    }
    data.samples = getPaddingBuffer();
    data.sampleCount = static_cast<std::size_t>(frames * channels);
    paddingPosition += data.sampleCount;
    return true;
}

void PaddedAudioStream::onSeek(sf::Time timeOffset) {
    Music::onSeek(timeOffset);
    // A seek behind the data skips part of the silence: 3 s into a 2 s file leaves out its first
    // second.
    const std::int64_t intoPadding = timeToSamples(timeOffset - getDuration());
    std::lock_guard lock(mutex);
    paddingPosition = static_cast<std::uint64_t>(std::max<std::int64_t>(intoPadding, 0));
    // A seek into the data leaves the padding phase.
    if (timeOffset < getDuration()) inPadding.store(false);
}

}  // namespace qor::sfx
