/*
 * Decodes a sound file from memory in chunks and turns loop points given as times into positions
 * in interleaved samples. onGetData ends a chunk exactly at the loop end and returns false; onLoop
 * then recognises that position and moves the file back. The callbacks share the file and take the
 * mutex around each access to it.
 */
#include "audio/Music.h"

#include <algorithm>
#include <limits>

#include "foundation/Logger.h"

namespace qor::sfx {

// Streaming has to end while the file and the sample buffer still exist, since onGetData uses
// both.
Music::~Music() { stopStreaming(); }

bool Music::openFromMemory(const void* data, std::size_t size) {
    stop();
    if (!file.openFromMemory(data, size)) return false;
    loopSpan = SampleSpan(0, file.getSampleCount());
    // Room for one second: 44100 Hz in stereo gives 88200 samples.
    samples.resize(static_cast<std::size_t>(file.getSampleRate()) * file.getChannelCount());
    initialize(file.getChannelCount(), file.getSampleRate());
    return true;
}

sf::Time Music::getDuration() const { return file.getDuration(); }

Music::TimeSpan Music::getLoopPoints() const {
    return TimeSpan(samplesToTime(loopSpan.offset), samplesToTime(loopSpan.length));
}

void Music::setLoopPoints(TimeSpan points) {
    const sf::Uint64 channels = getChannelCount();
    if (channels == 0 || file.getSampleCount() == 0) {
        Logger("Music").warn("Music is not in a valid state to assign loop points");
        return;
    }
    SampleSpan span(loopTimeToSamples(points.offset), loopTimeToSamples(points.length));
    // Rounds up to a whole frame, so that a loop never begins in the middle of one: with 2
    // channels, sample 5 becomes 6.
    span.offset = (span.offset + channels - 1) / channels * channels;
    span.length = (span.length + channels - 1) / channels * channels;
    if (span.offset >= file.getSampleCount() || span.length == 0) return;
    span.length = std::min(span.length, file.getSampleCount() - span.offset);
    if (span.offset == loopSpan.offset && span.length == loopSpan.length) return;

    const Status oldStatus = getStatus();
    const sf::Time oldPosition = getPlayingOffset();
    // The streaming callbacks read loopSpan, so playback stops before it changes and resumes from
    // the old position afterwards.
    stop();
    loopSpan = span;
    if (oldPosition != sf::Time::Zero) setPlayingOffset(oldPosition);
    if (oldStatus == Playing) play();
}

bool Music::onGetData(Chunk& data) {
    std::lock_guard lock(mutex);
    std::size_t toFill = samples.size();
    sf::Uint64 offset = file.getSampleOffset();
    const sf::Uint64 loopEnd = loopSpan.offset + loopSpan.length;
    // Ask for less when the loop end comes up, so that onLoop is called there.
    if (getLoop() && loopSpan.length != 0 && offset <= loopEnd && offset + toFill > loopEnd)
        toFill = static_cast<std::size_t>(loopEnd - offset);
    data.samples = samples.data();
    data.sampleCount = static_cast<std::size_t>(file.read(samples.data(), toFill));
    offset += data.sampleCount;
    // False may come with a filled chunk, the last one before the loop end or the end of the data;
    // PaddedAudioStream relies on this.
    return data.sampleCount != 0 && offset < file.getSampleCount() &&
           !(offset == loopEnd && loopSpan.length != 0);
}

void Music::onSeek(sf::Time offset) {
    std::lock_guard lock(mutex);
    file.seek(std::max(offset, sf::Time::Zero));
}

sf::Int64 Music::onLoop() {
    std::lock_guard lock(mutex);
    const sf::Uint64 offset = file.getSampleOffset();
    if (getLoop() && loopSpan.length != 0 && offset == loopSpan.offset + loopSpan.length) {
        file.seek(loopSpan.offset);
        return static_cast<sf::Int64>(file.getSampleOffset());
    }
    // Reached when playback ran past the loop end, for example after a seek behind it: the whole
    // file then repeats from its start.
    if (getLoop() && offset >= file.getSampleCount()) {
        file.seek(sf::Uint64{0});
        return 0;
    }
    return NoLoop;
}

sf::Uint64 Music::loopTimeToSamples(sf::Time time) const {
    return static_cast<sf::Uint64>(std::max<std::int64_t>(timeToSamples(time), 0));
}

std::int64_t Music::timeToSamples(sf::Time time) const {
    const std::int64_t perSecond = static_cast<std::int64_t>(getSampleRate()) * getChannelCount();
    const std::int64_t micros = time.asMicroseconds();
    if (perSecond == 0) return 0;
    // Leaves room for the 500000 added below, which rounds to the nearest sample: at 44100 Hz
    // mono, 20 microseconds are 0.882 samples and give 1, while 10 give 0.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() - 500000;
    if (micros > limit / perSecond) return limit / 1000000;
    if (micros < -(limit / perSecond)) return -(limit / 1000000);
    return (micros * perSecond + 500000) / 1000000;
}

sf::Time Music::samplesToTime(std::uint64_t count) const {
    const std::uint64_t perSecond = static_cast<std::uint64_t>(getSampleRate()) * getChannelCount();
    if (perSecond == 0) return sf::Time::Zero;
    // Whole seconds and the rest are converted apart, because count * 1000000 would overflow much
    // sooner. At 88200 samples per second, 132300 gives 1000000 + 500000 microseconds.
    const std::uint64_t micros = count / perSecond * 1000000 + count % perSecond * 1000000 / perSecond;
    return sf::microseconds(
        static_cast<sf::Int64>(std::min<std::uint64_t>(micros, std::numeric_limits<sf::Int64>::max())));
}

}  // namespace qor::sfx
