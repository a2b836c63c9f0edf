/*
 * Feeds an OpenAL source from a thread that keeps three buffers filled with 16-bit chunks from the
 * derived class. Stopping, seeking and preparing join that thread before moving the data position,
 * while pausing leaves it running. The thread queues the first buffers, plays unless launched
 * paused, then unqueues, counts and refills until streaming is cleared or the data ends. A mutex
 * guards the streaming, ready and start-state fields; the played-sample count is atomic.
 */
#include "audio/SoundStream.h"

#include <SFML/System/Sleep.hpp>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qor::sfx {

namespace {

// Formats beyond stereo are extension values looked up at run time. A count without a case, such
// as 3, gives 0, which keeps the stream from launching.
ALenum formatFromChannelCount(unsigned channels) {
    switch (channels) {
        case 1:
            return AL_FORMAT_MONO16;
        case 2:
            return AL_FORMAT_STEREO16;
        case 4:
            return alGetEnumValue("AL_FORMAT_QUAD16");
        case 6:
            return alGetEnumValue("AL_FORMAT_51CHN16");
        case 7:
            return alGetEnumValue("AL_FORMAT_61CHN16");
        case 8:
            return alGetEnumValue("AL_FORMAT_71CHN16");
        default:
            return 0;
    }
}

ALint sourceState(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

SoundStream::~SoundStream() { stopStreaming(); }

void SoundStream::initialize(unsigned channels, unsigned rate) {
    stopStreaming();
    format = formatFromChannelCount(channels);
    channelCount = format == 0 ? 0 : channels;
    sampleRate = format == 0 ? 0 : rate;
    samplesProcessed.store(0);
}

void SoundStream::play() {
    if (format == 0) return;
    {
        std::lock_guard lock(threadMutex);
        // Paused by pause() or by a group pause, which leaves the start state alone.
        if (streaming && (threadStartState == Paused || sourceState(m_source) == AL_PAUSED)) {
            threadStartState = Playing;
            alSourcePlay(m_source);
            return;
        }
    }
    // A stream that is not paused starts over from zero: stop() joins the old thread and seeks
    // there first.
    stop();
    launch(Playing);
}

void SoundStream::pause() {
    std::lock_guard lock(threadMutex);
    if (!streaming) return;
    threadStartState = Paused;
    alSourcePause(m_source);
}

void SoundStream::stop() {
    stopStreaming();
    onSeek(sf::Time::Zero);
    samplesProcessed.store(0);
}

// The flag is cleared before the join, or the loop would not end. The mutex must not be held while
// joining, since the thread takes it on each pass.
void SoundStream::stopStreaming() {
    setStreaming(false);
    if (thread.joinable()) thread.join();
}

// The source also reads as stopped while its first buffers are filled or after its queue ran dry.
// The start state answers then, so a prepared stream counts as paused.
sf::SoundSource::Status SoundStream::getStatus() const {
    const Status status = sf::SoundSource::getStatus();
    if (status != Stopped) return status;
    std::lock_guard lock(threadMutex);
    return streaming ? threadStartState : Stopped;
}

void SoundStream::setPlayingOffset(sf::Time offset) {
    // Read first, because stop() would turn it into Stopped. A paused stream is relaunched paused,
    // a stopped one is not launched.
    const Status oldStatus = getStatus();
    stop();
    onSeek(offset);
    setSamplesProcessed(offset);
    if (oldStatus != Stopped) launch(oldStatus);
}

// OpenAL's offset covers just the buffers still queued, so samples already unqueued are added:
// 88200 of them in stereo at 44100 Hz make 1 s, and 0.25 s into the queue the result is 1.25 s.
sf::Time SoundStream::getPlayingOffset() const {
    if (sampleRate == 0 || channelCount == 0) return sf::Time::Zero;
    ALfloat seconds = 0.f;
    alGetSourcef(m_source, AL_SEC_OFFSET, &seconds);
    const double processed = static_cast<double>(samplesProcessed.load()) / sampleRate / channelCount;
    return sf::microseconds(static_cast<sf::Int64>((seconds + processed) * 1e6));
}

void SoundStream::prepareSynchronizedPlayback(sf::Time time) {
    stopStreaming();
    {
        std::lock_guard lock(threadMutex);
        // Clears the flag of an earlier run so the group waits for the new queue. A stream without
        // a format counts as ready, or it would hold the group up.
        ready = format == 0;
    }
    if (format == 0) return;
    onSeek(time);
    setSamplesProcessed(time);
    launch(Paused);
}

bool SoundStream::isSynchronizedPlaybackReady() const {
    std::lock_guard lock(threadMutex);
    return ready;
}

sf::Int64 SoundStream::onLoop() {
    onSeek(sf::Time::Zero);
    return 0;
}

void SoundStream::launch(Status startState) {
    // Assigning to a std::thread that is still joinable terminates the program, even if its
    // function has returned.
    if (thread.joinable()) thread.join();
    {
        std::lock_guard lock(threadMutex);
        streaming = true;
        threadStartState = startState;
    }
    thread = std::thread(&SoundStream::streamData, this);
}

void SoundStream::setSamplesProcessed(sf::Time offset) {
    // Negative, NaN or huge offsets must not make the count wrap.
    const double samples = std::max(0.0, offset.asSeconds() * static_cast<double>(sampleRate) * channelCount);
    // The count spans all channels: 1.5 s of stereo at 44100 Hz is 132300. The cap, about 2.8e14,
    // keeps the conversion to 64 bits defined.
    constexpr double limit = static_cast<double>(std::numeric_limits<std::uint32_t>::max()) * 65536.0;
    samplesProcessed.store(static_cast<std::uint64_t>(std::min(samples, limit)));
}

void SoundStream::setStreaming(bool value) {
    std::lock_guard lock(threadMutex);
    streaming = value;
}

bool SoundStream::isStreaming() const {
    std::lock_guard lock(threadMutex);
    return streaming;
}

void SoundStream::markReady() {
    std::lock_guard lock(threadMutex);
    ready = true;
}

void SoundStream::streamData() {
    {
        std::lock_guard lock(threadMutex);
        if (threadStartState == Stopped) {
            streaming = false;
            ready = true;
            return;
        }
    }
    alGenBuffers(BufferCount, buffers.data());
    bufferSeeks.fill(NoLoop);
    const bool requestStop = fillQueue();
    {
        // A stream prepared for a group start stays queued, unplayed, until the group call.
        std::lock_guard lock(threadMutex);
        // Checked under the lock, so a pause() that arrived while the queue was filling still
        // holds playback back.
        if (threadStartState == Playing) alSourcePlay(m_source);
        ready = true;
    }
    streamLoop(requestStop);
    alSourceStop(m_source);
    // Detaching the buffer empties the queue, also of a prepared source that never played
    // (its buffers do not count as processed, so they cannot be unqueued one by one).
    alSourcei(m_source, AL_BUFFER, 0);
    samplesProcessed.store(0);
    // OpenAL does not delete buffers that are attached to a source, so this follows the detaching.
    alDeleteBuffers(BufferCount, buffers.data());
    markReady();
}

void SoundStream::streamLoop(bool requestStop) {
    while (isStreaming()) {
        // An initial source waits for its group start; a stopped one has run dry.
        if (sourceState(m_source) == AL_STOPPED) {
            if (requestStop) {
                setStreaming(false);
                break;
            }
            alSourcePlay(m_source);
        }
        requestStop = recycleProcessedBuffers(requestStop);
        sf::sleep(sf::milliseconds(10));
    }
}

// Counts each finished buffer and refills it: 8192 bytes at 16 bits add 4096 samples. After a
// requested stop buffers are unqueued without a refill, so the source runs dry and streamLoop()
// ends.
bool SoundStream::recycleProcessedBuffers(bool requestStop) {
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        const auto found = std::find(buffers.begin(), buffers.end(), buffer);
        const int bufferNum = found == buffers.end() ? 0 : static_cast<int>(found - buffers.begin());
        if (bufferSeeks[bufferNum] != NoLoop) {
            // The last buffer before the end or the loop end: the count restarts there.
            samplesProcessed.store(static_cast<std::uint64_t>(bufferSeeks[bufferNum]));
            bufferSeeks[bufferNum] = NoLoop;
        } else {
            ALint size = 0;
            ALint bits = 0;
            alGetBufferi(buffer, AL_SIZE, &size);
            alGetBufferi(buffer, AL_BITS, &bits);
            if (bits == 0) {
                setStreaming(false);
                return true;
            }
            samplesProcessed.fetch_add(static_cast<std::uint64_t>(size / (bits / 8)));
        }
        if (!requestStop && fillAndPushBuffer(bufferNum)) requestStop = true;
    }
    return requestStop;
}

bool SoundStream::fillQueue() {
    bool requestStop = false;
    // The first buffer may start at the end or the loop end: it adjusts the count at once.
    for (int i = 0; i < BufferCount && !requestStop; ++i) requestStop = fillAndPushBuffer(i, i == 0);
    return requestStop;
}

// Returns true when no further buffer should follow. A false from onGetData() means the data
// ended, perhaps with a last chunk to queue. That buffer is marked with 0, or with the loop's
// sample offset, and the count jumps there once it has played. When looping, an empty chunk is
// fetched again after onLoop(), at most twice.
bool SoundStream::fillAndPushBuffer(int bufferNum, bool immediateLoop) {
    bool requestStop = false;
    Chunk data{nullptr, 0};
    for (int retry = 0; !onGetData(data) && retry < BufferRetries; ++retry) {
        if (!getLoop()) {
            if (data.samples && data.sampleCount != 0) bufferSeeks[bufferNum] = 0;
            requestStop = true;
            break;
        }
        bufferSeeks[bufferNum] = onLoop();
        if (data.samples && data.sampleCount != 0) break;
        if (immediateLoop && bufferSeeks[bufferNum] != NoLoop) {
            samplesProcessed.store(static_cast<std::uint64_t>(bufferSeeks[bufferNum]));
            bufferSeeks[bufferNum] = NoLoop;
        }
    }
    if (data.samples && data.sampleCount != 0) {
        const ALuint buffer = buffers[bufferNum];
        const auto size = static_cast<ALsizei>(data.sampleCount * sizeof(sf::Int16));
        alBufferData(buffer, format, data.samples, size, static_cast<ALsizei>(sampleRate));
        alSourceQueueBuffers(m_source, 1, &buffer);
    } else {
        requestStop = true;
    }
    return requestStop;
}

}  // namespace qor::sfx
