// Group start of static and streamed sources against successive plain play() calls.
//
// Onset spread: each configuration runs in a child process whose audio output is the
// wave backend writing a file (named by a configuration file); every source holds a
// burst of constant samples from 1 s on and starts at 1 s, so the written mix rises in
// one step when all start on the same sample and in a staircase when they do not.
//
// Preparation time: the benchmark cases time preparing and starting a group of streams
// (ours) against setPlayingOffset and play() on each stream (baseline), on the null output.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Sleep.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "audio/PaddedAudioStream.h"
#include "audio/Sound.h"
#include "audio/SynchronizedSource.h"

namespace {

constexpr unsigned Rate = 44100;
constexpr std::size_t BurstStart = Rate;
constexpr std::size_t BurstLength = 16384;

std::vector<sf::Int16> burstSamples(sf::Int16 level) {
    std::vector<sf::Int16> samples(BurstStart + BurstLength + Rate / 2, 0);
    std::fill_n(samples.begin() + BurstStart, BurstLength, level);
    return samples;
}

std::vector<char> wavBytes(const std::vector<sf::Int16>& samples, const std::string& path) {
    {
        sf::OutputSoundFile file;
        file.openFromFile(path, Rate, 1);
        file.write(samples.data(), samples.size());
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sources of one configuration: half static, half streamed.
struct Group {
    Group(int count, bool ours, const std::string& folder) {
        const auto level = static_cast<sf::Int16>(30000 / count);
        const std::vector<sf::Int16> samples = burstSamples(level);
        buffer.loadFromSamples(samples.data(), samples.size(), 1, Rate);
        bytes = wavBytes(samples, folder + "/burst.wav");
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0) {
                if (ours) {
                    auto sound = std::make_unique<qor::sfx::Sound>();
                    sound->setBuffer(buffer);
                    synchronized.push_back(sound.get());
                    ourSounds.push_back(std::move(sound));
                } else {
                    plainSounds.push_back(std::make_unique<sf::Sound>(buffer));
                }
            } else if (ours) {
                auto stream = std::make_unique<qor::sfx::PaddedAudioStream>();
                stream->openFromMemory(bytes.data(), bytes.size());
                synchronized.push_back(stream.get());
                ourStreams.push_back(std::move(stream));
            } else {
                auto music = std::make_unique<sf::Music>();
                music->openFromMemory(bytes.data(), bytes.size());
                plainMusic.push_back(std::move(music));
            }
        }
    }

    void start() {
        const sf::Time at = sf::seconds(1.f);
        if (!synchronized.empty())
            qor::sfx::SynchronizedSource::synchronize(sf::SoundSource::Playing, at, synchronized);
        // Baseline: one play() after the other, alternating as the group lists them.
        for (std::size_t i = 0; i < std::max(plainSounds.size(), plainMusic.size()); ++i) {
            if (i < plainSounds.size()) {
                plainSounds[i]->setPlayingOffset(at);
                plainSounds[i]->play();
            }
            if (i < plainMusic.size()) {
                plainMusic[i]->setPlayingOffset(at);
                plainMusic[i]->play();
            }
        }
    }

    sf::SoundBuffer buffer;
    std::vector<char> bytes;
    std::vector<std::unique_ptr<qor::sfx::Sound>> ourSounds;
    std::vector<std::unique_ptr<qor::sfx::PaddedAudioStream>> ourStreams;
    std::vector<qor::sfx::SynchronizedSource*> synchronized;
    std::vector<std::unique_ptr<sf::Sound>> plainSounds;
    std::vector<std::unique_ptr<sf::Music>> plainMusic;
};

// Runs one configuration in a child process writing wavPath; true when it ended cleanly.
bool recordChild(int count, bool ours, const std::string& folder, const std::string& wavPath) {
    const std::string config = folder + "/alsoft.conf";
    std::ofstream(config)
        << "[general]\ndrivers = wave\nfrequency = 44100\nchannels = mono\nperiod_size = 64\n"
           "sample-type = int16\n[wave]\nfile = "
        << wavPath << "\n";
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        unsetenv("ALSOFT_DRIVERS");
        setenv("ALSOFT_CONF", config.c_str(), 1);
        {
            Group group(count, ours, folder);
            group.start();
            sf::sleep(sf::milliseconds(600));
        }
        std::exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Samples of a 16-bit mono wave file (the data chunk).
std::vector<sf::Int16> readWave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        std::uint32_t size = 0;
        std::copy_n(bytes.data() + at + 4, 4, reinterpret_cast<char*>(&size));
        if (id == "data") {
            const std::size_t available = std::min<std::size_t>(size, bytes.size() - at - 8);
            std::vector<sf::Int16> samples(available / 2);
            std::copy_n(bytes.data() + at + 8, samples.size() * 2, reinterpret_cast<char*>(samples.data()));
            return samples;
        }
        at += 8 + size;
    }
    return {};
}

// Samples from the first at 10 % to the first at 90 % of the peak: the rise of the mix.
// The output's own onset shaping (dither, gain ramps, filters) gives one source a rise of
// its own; the spread of a group is its rise less that of one source.
long riseTime(const std::vector<sf::Int16>& samples) {
    if (samples.empty()) return -1;
    const double peak = *std::max_element(samples.begin(), samples.end());
    if (peak < 1000) return -1;
    const auto at = [&](double share) {
        return std::find_if(samples.begin(), samples.end(), [&](sf::Int16 v) { return v >= peak * share; });
    };
    return static_cast<long>(at(0.9) - at(0.1));
}

long medianRise(int count, bool ours, const std::string& folder, int runs) {
    std::vector<long> rises;
    for (int run = 0; run < runs; ++run) {
        const std::string wav = folder + "/out.wav";
        std::filesystem::remove(wav);
        rises.push_back(recordChild(count, ours, folder, wav) ? riseTime(readWave(wav)) : -2);
    }
    std::sort(rises.begin(), rises.end());
    return rises[rises.size() / 2];
}

void reportSpreads() {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("gm-bench-audio-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    constexpr int Runs = 5;
    const long single = medianRise(1, true, folder, Runs);
    std::printf(
        "Onset spread in samples at 44100 Hz, medians of %d runs (rise of the mix less the rise of "
        "one source, %ld samples)\n  sources: group call | successive play()\n",
        Runs, single);
    for (int count : {2, 4, 8})
        std::printf("  %d: %6ld | %6ld\n", count, medianRise(count, true, folder, Runs) - single,
                    medianRise(count, false, folder, Runs) - single);
    std::fflush(stdout);
    // GM_BENCH_KEEP_WAVE keeps the last wave file for inspection.
    if (!std::getenv("GM_BENCH_KEEP_WAVE")) std::filesystem::remove_all(folder);
}

void prepareStreams(benchmark::State& state, bool ours) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("gm-bench-audio-prep-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    const std::vector<char> bytes = wavBytes(burstSamples(1000), folder + "/burst.wav");
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::unique_ptr<qor::sfx::PaddedAudioStream>> streams;
    std::vector<std::unique_ptr<sf::Music>> music;
    std::vector<qor::sfx::SynchronizedSource*> group;
    for (std::size_t i = 0; i < count; ++i) {
        if (ours) {
            streams.push_back(std::make_unique<qor::sfx::PaddedAudioStream>());
            streams.back()->openFromMemory(bytes.data(), bytes.size());
            group.push_back(streams.back().get());
        } else {
            music.push_back(std::make_unique<sf::Music>());
            music.back()->openFromMemory(bytes.data(), bytes.size());
        }
    }
    for (auto _ : state) {
        if (ours) {
            qor::sfx::SynchronizedSource::synchronize(sf::SoundSource::Playing, sf::seconds(1.f), group);
        } else {
            for (auto& each : music) {
                each->setPlayingOffset(sf::seconds(1.f));
                each->play();
            }
        }
        state.PauseTiming();
        for (auto& each : streams) each->stop();
        for (auto& each : music) each->stop();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}

void BM_GroupPrepareStreams(benchmark::State& state) { prepareStreams(state, true); }
void BM_SuccessivePlayStreams(benchmark::State& state) { prepareStreams(state, false); }

BENCHMARK(BM_GroupPrepareStreams)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SuccessivePlayStreams)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The children must fork before this process opens an audio device.
    reportSpreads();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
