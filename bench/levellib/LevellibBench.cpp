// Costs of the level library's hot paths: draws, collections, the XML reader and a request
// through the worker.
#include <benchmark/benchmark.h>

#include "levellib/api/GenerationParameters.h"
#include "levellib/api/LevelGenerator.h"
#include "levellib/map/RNG.h"
#include "levellib/runtime/IntPointMap.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/StackEx.h"
#include "levellib/runtime/ThreadStorage.h"
#include "levellib/xml/XMLParser.h"

namespace {
// The benchmarks run on the main thread with the pooled blocks and kept buffers of the library's
// worker.
const ossar::ThreadStorage benchThreadStorage;
using namespace ossar;

void BM_RandomIntInRange(benchmark::State& state) {
    SeedRandom(1234);
    for (auto _ : state) benchmark::DoNotOptimize(RandomIntInRange(0, 99));
}
BENCHMARK(BM_RandomIntInRange);

void BM_MinstdNext(benchmark::State& state) {
    auto rng = RNG::New(1);
    for (auto _ : state) {
        rng->Next();
        benchmark::DoNotOptimize(rng->m_seed);
    }
}
BENCHMARK(BM_MinstdNext);

void BM_ShuffleHundred(benchmark::State& state) {
    StackEx<int32_t> stack;
    for (int i = 0; i < 100; ++i) stack.Push(i);
    for (auto _ : state) stack.Shuffle(true);
}
BENCHMARK(BM_ShuffleHundred);

void BM_PointSetInsert(benchmark::State& state) {
    for (auto _ : state) {
        IntPointSet set;
        for (int32_t x = 0; x < 32; ++x) {
            for (int32_t y = 0; y < 32; ++y) set.Insert(NewPoint(x, y));
        }
        benchmark::DoNotOptimize(set.Length());
    }
}
BENCHMARK(BM_PointSetInsert);

String gameDataText(int items) {
    String text = u"<?xml version=\"1.0\"?>\n<bonewaltzer>\n  <items>\n";
    for (int i = 0; i < items; ++i) {
        text += u"    <item_" + fromInt(i) + u" slot=\"weapon\" coinCost=\"" + fromInt(i) +
                u"\" diamondCost=\"2\" chestChance=\"3\">Item text " + fromInt(i) + u"</item_" + fromInt(i) +
                u">\n";
    }
    return text + u"  </items>\n</bonewaltzer>\n";
}

void BM_ParseGameData(benchmark::State& state) {
    const String text = gameDataText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        XMLError error;
        benchmark::DoNotOptimize(ParseXML(text, &error, kXMLTidyText));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_ParseGameData)->Arg(100)->Arg(1000);

void BM_PathLookup(benchmark::State& state) {
    XMLError error;
    auto doc = ParseXML(gameDataText(1000), &error, kXMLTidyText);
    for (auto _ : state) benchmark::DoNotOptimize(doc->GetChildAtPath(u"items/item_500"));
}
BENCHMARK(BM_PathLookup);

class EmptyGame final : public LevelGame {
public:
    bool initGame(const String&) override { return true; }
    std::unique_ptr<LevelDataRecord> generate(const OssarLevel_GenerationParameters&) override {
        return BuildEmptyLevelData();
    }
    void collectGarbage() override {}
};

void BM_RequestRoundTrip(benchmark::State& state) {
    EmptyGame game;
    LevelGenerator generator(game);
    OssarLevel_GenerationParameters record;
    MakeDefaultParameters(record);
    record.seedText = "seed";
    for (auto _ : state) {
        const int slot = generator.generateLevel(&record);
        generator.waitForLevel(slot);
        generator.freeLevel(slot);
    }
}
BENCHMARK(BM_RequestRoundTrip);

}  // namespace
