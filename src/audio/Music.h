#pragma once

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/Music.hpp>
#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/SoundStream.h"

namespace qor::sfx {

// A stream that decodes a sound file one second at a time, with loop points inside the data.
class Music : public SoundStream {
public:
    using TimeSpan = sf::Music::TimeSpan;

    Music() = default;
    ~Music() override;

    // The data must stay alive while the music plays.
    bool openFromMemory(const void* data, std::size_t size);
    sf::Time getDuration() const;

    TimeSpan getLoopPoints() const;
    // Rounded to whole frames and clamped to the data; an offset outside the data or an
    // empty span leaves the points in force.
    void setLoopPoints(TimeSpan points);

    // Interleaved samples. Nearest sample for times of zero or more; saturates instead
    // of overflowing.
    std::int64_t timeToSamples(sf::Time time) const;
    sf::Time samplesToTime(std::uint64_t samples) const;

protected:
    bool onGetData(Chunk& data) override;
    void onSeek(sf::Time offset) override;
    sf::Int64 onLoop() override;

private:
    using SampleSpan = sf::Music::Span<sf::Uint64>;

    sf::Uint64 loopTimeToSamples(sf::Time time) const;

    sf::InputSoundFile file;
    std::vector<sf::Int16> samples;
    mutable std::mutex mutex;
    SampleSpan loopSpan{0, 0};
};

}  // namespace qor::sfx
