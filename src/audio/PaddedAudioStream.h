#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "audio/Music.h"

namespace qor::sfx {

// A music stream that plays silence after the end of its data, up to a padding length,
// so a loop may last longer than the file. Sample counts are interleaved samples.
class PaddedAudioStream : public Music {
public:
    static constexpr std::uint64_t PaddingBufferSamples = 32768;

    PaddedAudioStream() = default;
    // The streaming thread calls into this class: stop it while the members still live.
    ~PaddedAudioStream() override { stopStreaming(); }
    static const sf::Int16* getPaddingBuffer();

    void setPaddingLength(sf::Time length);
    sf::Time getPaddingLength() const;
    bool isInPadding() const { return inPadding.load(); }

    // Called on the streaming thread; public so that chunks can be pulled directly.
    bool onGetData(Chunk& data) override;
    void onSeek(sf::Time timeOffset) override;

private:
    bool handleOvershoot(Chunk& data);

    mutable std::mutex mutex;
    std::atomic<bool> inPadding{false};
    std::uint64_t paddingPosition = 0;
    std::uint64_t paddingLength = 0;
};

}  // namespace qor::sfx
