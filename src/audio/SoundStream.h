#pragma once

#include <AL/al.h>

#include <SFML/Audio/SoundSource.hpp>
#include <SFML/Audio/SoundStream.hpp>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "audio/SoundFilter.h"
#include "audio/SynchronizedSource.h"

namespace qor::sfx {

// A sound source fed chunk by chunk from a streaming thread of its own, through a queue of
// OpenAL buffers. Besides play, pause, stop, seek and looping it can be prepared for a
// group start: seeked, queued and paused, reporting ready once its first buffers are queued.
// Derived classes must call stopStreaming() in their destructor, since the thread calls
// their onGetData, onSeek and onLoop.
class SoundStream : public sf::SoundSource, public SynchronizedSource {
public:
    using Chunk = sf::SoundStream::Chunk;

    ~SoundStream() override;

    void play() override;
    void pause() override;
    void stop() override;
    // Reads the thread's start state while the OpenAL source has not started yet.
    Status getStatus() const override;

    unsigned getChannelCount() const { return channelCount; }
    unsigned getSampleRate() const { return sampleRate; }
    // Restarts the stream at the offset in the state it had.
    void setPlayingOffset(sf::Time offset);
    sf::Time getPlayingOffset() const;
    void setLoop(bool loop) { looping.store(loop); }
    bool getLoop() const { return looping.load(); }

    void prepareSynchronizedPlayback(sf::Time time) override;
    bool isSynchronizedPlaybackReady() const override;
    ALuint getSourceName() const override { return m_source; }
    sf::SoundSource& getSoundSource() override { return *this; }

    void setFilter(const SoundFilter* next) { SoundFilter::replace(m_source, filter, next); }
    const SoundFilter* getFilter() const { return filter; }

protected:
    static constexpr sf::Int64 NoLoop = -1;

    SoundStream() = default;
    void initialize(unsigned channels, unsigned rate);
    // Ends the streaming thread and waits for it.
    void stopStreaming();

    virtual bool onGetData(Chunk& data) = 0;
    virtual void onSeek(sf::Time offset) = 0;
    // Where the data continues after its end when looping: the sample offset, or NoLoop.
    virtual sf::Int64 onLoop();

private:
    static constexpr int BufferCount = 3;
    static constexpr int BufferRetries = 2;

    void launch(Status startState);
    void streamData();
    void streamLoop(bool requestStop);
    bool recycleProcessedBuffers(bool requestStop);
    bool fillQueue();
    bool fillAndPushBuffer(int bufferNum, bool immediateLoop = false);
    void setStreaming(bool streaming);
    bool isStreaming() const;
    void markReady();
    void setSamplesProcessed(sf::Time offset);

    std::thread thread;
    mutable std::mutex threadMutex;
    Status threadStartState = Stopped;
    bool streaming = false;
    bool ready = false;
    std::array<ALuint, BufferCount> buffers{};
    std::array<sf::Int64, BufferCount> bufferSeeks{};
    unsigned channelCount = 0;
    unsigned sampleRate = 0;
    ALenum format = 0;
    std::atomic<bool> looping{false};
    std::atomic<std::uint64_t> samplesProcessed{0};
    const SoundFilter* filter = nullptr;
};

}  // namespace qor::sfx
