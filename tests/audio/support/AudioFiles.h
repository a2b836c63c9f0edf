/*
 * Makes the sine sounds the audio tests play, as samples, as a file, as a library buffer or as the
 * bytes of a WAV file. The other helpers build on makeSine, so a sound of a given length has the
 * same content whether it is streamed or loaded whole.
 */
#pragma once

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace audiotest {

inline constexpr unsigned SampleRate = 44100;

// Interleaved 16-bit samples of a 441 Hz sine, the same on every channel.
inline std::vector<std::int16_t> makeSine(double seconds, unsigned channels = 1) {
    // The cast drops a fraction of a frame, so 0.25 s gives 11,025 frames. With two channels the
    // vector holds twice as many samples.
    const auto frames = static_cast<std::size_t>(seconds * SampleRate);
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // At 44,100 frames a second, 441 Hz repeats every 100 frames. The phase comes from the
        // frame number, so rounding errors do not build up over a long sound.
        const double value = std::sin(2.0 * M_PI * 441.0 * static_cast<double>(frame) / SampleRate);
        for (unsigned c = 0; c < channels; ++c)
            samples[frame * channels + c] = static_cast<std::int16_t>(value * 16000);
    }
    return samples;
}

// Writes a sine sound file; the extension chooses the format (".wav", ".ogg").
inline bool writeSoundFile(const std::string& path, double seconds, unsigned channels = 1) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Closes the file when it goes out of scope, so the sound is complete on disk once the
    // function returns.
    sf::OutputSoundFile file;
    if (!file.openFromFile(path, SampleRate, channels)) return false;
    const std::vector<std::int16_t> samples = makeSine(seconds, channels);
    // The count is in samples over all channels, not in frames.
    file.write(samples.data(), samples.size());
    return true;
}

inline std::unique_ptr<sf::SoundBuffer> makeBuffer(double seconds) {
    auto buffer = std::make_unique<sf::SoundBuffer>();
    const std::vector<std::int16_t> samples = makeSine(seconds);
    // The library copies the samples, so the local vector can go away afterwards.
    buffer->loadFromSamples(samples.data(), samples.size(), 1, SampleRate);
    return buffer;
}

// The bytes of a sine WAV file.
inline std::vector<char> soundBytes(double seconds, unsigned channels = 1) {
    // Lives until the function returns, which is after the bytes have been read back.
    testsupport::TempFolder folder;
    const std::string path = folder / "tone.wav";
    // An empty vector tells the caller that the file could not be written.
    if (!writeSoundFile(path, seconds, channels)) return {};
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace audiotest
