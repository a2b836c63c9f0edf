// The worker's queue under a backlog, through the exports: 200 floors asked for, then N frees of
// a slot that does not exist (each posts a collection), then one floor more; the figure is the
// time until that floor is ready. No game data is given, so every floor is the empty level and
// the time is the queue's own.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "levellib/api/LevelGenerator.h"
#include "levellib/api/OssarLevel.h"
#include "levellib/runtime/Print.h"

namespace {

class NoOutput final : public ossar::PrintSink {
public:
    void write(std::string_view) override {}
};

constexpr int kBacklog = 200;

void BM_FloorAfterFrees(benchmark::State& state) {
    static NoOutput quiet;
    ossar::setPrintSink(&quiet);
    OssarLevel_GenerationParameters record;
    OssarLevel_makeDefaultParameters(&record);
    record.seedText = "1";
    const auto frees = state.range(0);
    for (auto _ : state) {
        std::vector<int> slots;
        for (int i = 0; i < kBacklog; ++i) slots.push_back(OssarLevel_generateLevel(&record));
        for (int64_t i = 0; i < frees; ++i) OssarLevel_freeLevel(-1);
        slots.push_back(OssarLevel_generateLevel(&record));
        ossar::LevelGenerator::instance().waitForLevel(slots.back());
        state.PauseTiming();
        for (int slot : slots) OssarLevel_freeLevel(slot);
        OssarLevel_cleanUp();
        state.ResumeTiming();
    }
    ossar::setPrintSink(nullptr);
}
BENCHMARK(BM_FloorAfterFrees)
    ->Arg(0)
    ->Arg(100000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
