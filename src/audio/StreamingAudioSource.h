#pragma once

#include <vector>

#include "audio/AbstractSFMLAudioSource.h"
#include "audio/PaddedAudioStream.h"

namespace qor::sfx {

// Streams an encoded file kept in memory; its loop end may lie past the end of the data,
// and the gap plays as silence.
class StreamingAudioSource : public AbstractSFMLAudioSource {
public:
    explicit StreamingAudioSource(std::vector<char> bytes);

    bool isValid() const { return valid; }

    sf::Time getLength() const override;
    void setPlaybackTime(sf::Time time) override;
    sf::Time getPlaybackTime() const override;
    void setLoop(Loop loop) override;
    Loop getLoop() const override { return loop; }
    sf::SoundSource& getSource() override { return stream; }
    SynchronizedSource& getSynchronizedSource() override { return stream; }
    PaddedAudioStream& getStream() { return stream; }

protected:
    void attachFilter(const SoundFilter* filter) override { stream.setFilter(filter); }

private:
    // Declared before the stream, so the stream stops before the bytes go.
    std::vector<char> bytes;
    PaddedAudioStream stream;
    bool valid = false;
    Loop loop;
};

}  // namespace qor::sfx
