// Whole floors through the worker, as floors per second of the one worker thread: per zone
// (floors 1 to 3 over fixed seeds), every zone and floor 1 to 4, and beside them the round trip
// of a request that yields an empty level, the worker's fixed cost. The caller sleeps on the
// generator's readiness signal instead of polling, so the figures are the worker's alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "levellib/api/FloorRequest.h"
#include "levellib/api/OssarLevel.h"
#include "levellib/runtime/Print.h"
#include "levellib/support/GameDataFixture.h"

namespace {

class NoOutput final : public ossar::PrintSink {
public:
    void write(std::string_view) override {}
};

const char* const kSeeds[] = {"1", "22", "333", "4444", "55555", "666666", "7777777", "88888888"};

void RunRequest(int zone, int floor, const char* seed) {
    if (!ossar::GenerateAndFreeFloor(zone, floor, seed)) std::abort();
}

void StartGame() {
    static const bool started = [] {
        OssarLevel_init(ossar::test::GameDataFixtureText().c_str());
        RunRequest(1, 1, "warm-up");
        return true;
    }();
    benchmark::DoNotOptimize(started);
}

// Before init: the request is refused by the game and yields an empty level.
void BM_EmptyViewRoundTrip(benchmark::State& state) {
    static NoOutput quiet;
    ossar::setPrintSink(&quiet);
    for (auto _ : state) RunRequest(1, 1, "1");
    ossar::setPrintSink(nullptr);
    state.counters["floors/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyViewRoundTrip)->UseRealTime();

void BM_ZoneFloors1To3(benchmark::State& state) {
    StartGame();
    const int zone = static_cast<int>(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        RunRequest(zone, 1 + static_cast<int>(i % 3), kSeeds[(i / 3) % std::size(kSeeds)]);
        ++i;
    }
    state.counters["floors/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ZoneFloors1To3)->DenseRange(1, 5)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_EveryZoneFloors1To4(benchmark::State& state) {
    StartGame();
    size_t i = 0;
    for (auto _ : state) {
        RunRequest(1 + static_cast<int>(i % 5), 1 + static_cast<int>((i / 5) % 4),
                   kSeeds[(i / 20) % std::size(kSeeds)]);
        ++i;
    }
    state.counters["floors/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EveryZoneFloors1To4)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
