/*
 * Synthesises 16-bit audio by evaluating one function per channel at successive times in seconds.
 * The public constructors delegate to the private one, which sizes a single interleaved chunk and
 * sets the stream's format. A pull overwrites that chunk, starting at the current position, and
 * then moves the position on by the chunk's duration; a seek simply replaces the position.
 */
#include "audio/SoundFunction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor::sfx {

namespace {

// Clamping comes before scaling so the cast cannot overflow: 2.0 gives 32767, as 1.0 does.
sf::Int16 toSample(double value) { return static_cast<sf::Int16>(std::clamp(value, -1.0, 1.0) * 32767); }

}  // namespace

SoundFunction::SoundFunction(Function function, sf::Time period, std::size_t samplesPerChannel,
                             unsigned sampleRate)
    : SoundFunction(
          false, std::move(function), [](double) { return 0.0; }, period, samplesPerChannel, sampleRate) {}

SoundFunction::SoundFunction(Function left, Function right, sf::Time period, std::size_t samplesPerChannel,
                             unsigned sampleRate)
    : SoundFunction(true, std::move(left), std::move(right), period, samplesPerChannel, sampleRate) {}

// The chunk duration is cut to whole microseconds: 4096 samples at 44100 Hz give 92879. A rate of
// 0 is divided by as 1.
SoundFunction::SoundFunction(bool stereo, Function left, Function right, sf::Time period,
                             std::size_t samplesPerChannel, unsigned sampleRate)
    : stereo(stereo),
      left(std::move(left)),
      right(std::move(right)),
      period(period),
      chunkDuration(sf::microseconds(static_cast<sf::Int64>(samplesPerChannel) * 1000000 /
                                     static_cast<sf::Int64>(std::max(sampleRate, 1u)))),
      sampleStep(1.0 / std::max(sampleRate, 1u)),
      samples(samplesPerChannel * (stereo ? 2 : 1), 0) {
    initialize(stereo ? 2 : 1, sampleRate);
}

SoundFunction::~SoundFunction() { stopStreaming(); }

bool SoundFunction::onGetData(Chunk& data) {
    sf::Time t = position;
    // Folding keeps the argument small in a long run: with a period of 1000 µs, position 92879
    // starts the chunk at 879 µs. Within the chunk x runs on past the period.
    if (period > sf::Time::Zero) t = sf::microseconds(position.asMicroseconds() % period.asMicroseconds());
    double x = static_cast<double>(t.asMicroseconds()) / 1000000.0;
    const std::size_t step = stereo ? 2 : 1;
    for (std::size_t i = 0; i + step <= samples.size(); i += step) {
        samples[i] = toSample(left(x));
        if (stereo) samples[i + 1] = toSample(right(x));
        x += sampleStep;
    }
    position += chunkDuration;
    data.samples = samples.data();
    data.sampleCount = samples.size();
    return true;
}

std::unique_ptr<SoundFunction> SoundFunctionFactory::sine(double frequency, double amplitude) {
    // A frequency of zero or less has no period: the function is sampled from 0 on.
    const double micros = frequency > 0 ? 1000000.0 / frequency : 0.0;
    // A tiny frequency would give a period beyond 64 bits; it becomes zero, which turns folding
    // off.
    const auto period = sf::microseconds(micros < 9.0e18 ? static_cast<sf::Int64>(micros) : 0);
    return std::make_unique<SoundFunction>(
        [frequency, amplitude](double x) {
            return std::sin(frequency * x * 2 * std::numbers::pi) * amplitude;
        },
        period, 4096, 44100);
}

}  // namespace qor::sfx
