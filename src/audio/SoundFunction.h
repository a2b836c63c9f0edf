#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "audio/SoundStream.h"

namespace qor::sfx {

// A never-ending stream whose samples are functions of time (values within -1..1),
// repeating with the given period when it is positive.
class SoundFunction : public SoundStream {
public:
    using Function = std::function<double(double)>;

    SoundFunction(Function function, sf::Time period, std::size_t samplesPerChannel, unsigned sampleRate);
    SoundFunction(Function left, Function right, sf::Time period, std::size_t samplesPerChannel,
                  unsigned sampleRate);
    ~SoundFunction() override;

    sf::Time getPeriod() const { return period; }
    sf::Time getChunkDuration() const { return chunkDuration; }

    // Public so that chunks can be pulled directly.
    bool onGetData(Chunk& data) override;
    void onSeek(sf::Time timeOffset) override { position = timeOffset; }

private:
    SoundFunction(bool stereo, Function left, Function right, sf::Time period, std::size_t samplesPerChannel,
                  unsigned sampleRate);

    bool stereo;
    Function left;
    Function right;
    sf::Time period;
    sf::Time position;
    sf::Time chunkDuration;
    double sampleStep;
    std::vector<sf::Int16> samples;
};

struct SoundFunctionFactory {
    static std::unique_ptr<SoundFunction> sine(double frequency, double amplitude);
};

}  // namespace qor::sfx
