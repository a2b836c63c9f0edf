// Costs of the level library's hot paths: draws, collections, the XML reader and a request
// through the worker.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <random>
#include <string>
#include <vector>

#include "levellib/api/GenerationParameters.h"
#include "levellib/api/LevelGenerator.h"
#include "levellib/api/OssarLevel.h"
#include "levellib/map/RNG.h"
#include "levellib/runtime/IntPointMap.h"
#include "levellib/runtime/Random.h"
#include "levellib/runtime/StackEx.h"
#include "levellib/support/CollidingNames.h"
#include "levellib/xml/XMLParser.h"

namespace {
using namespace ossar;

void BM_RandomIntInRange(benchmark::State& state) {
    SeedRandom(1234);
    for (auto _ : state) benchmark::DoNotOptimize(RandomIntInRange(0, 99));
}
BENCHMARK(BM_RandomIntInRange);

// Next's result is not used; the seed it leaves behind is what keeps the step from being optimised
// away.
void BM_MinstdNext(benchmark::State& state) {
    auto rng = RNG::New(1);
    for (auto _ : state) {
        rng->Next();
        benchmark::DoNotOptimize(rng->m_seed);
    }
}
BENCHMARK(BM_MinstdNext);

// The stack is filled once and each iteration shuffles the order left by the one before, so only
// the shuffle is timed.
void BM_ShuffleHundred(benchmark::State& state) {
    StackEx<int32_t> stack;
    for (int i = 0; i < 100; ++i) stack.Push(i);
    for (auto _ : state) stack.Shuffle(true);
}
BENCHMARK(BM_ShuffleHundred);

// A new set for each iteration, so the time covers growth from empty to 1,024 distinct points and
// the release of the set.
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

// Writes indented, line-broken XML with text inside each item, so the reader meets whitespace and
// character data as well as attributes.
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
    // A String character takes two bytes, hence the doubling: the rate is in bytes of the wide
    // text, not in characters.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_ParseGameData)->Arg(100)->Arg(1000);

// One element of 100,000 attributes: names whose FNV-1a hashes agree in their low 21 bits
// (argument 1), or random names of the same length (argument 0).
String manyAttributesText(bool colliding) {
    // The colliding names also fix the count and lengths for the random case, which overwrites the
    // characters in place, so both texts are equally long.
    std::vector<std::string> names = test::CollidingNames(100000);
    if (!colliding) {
        // The fixed seed gives the same random names on every run.
        std::minstd_rand random(7);
        for (std::string& name : names)
            for (char& c : name) c = static_cast<char>('a' + random() % 26);
    }
    std::string text = "<bonewaltzer><e";
    for (const std::string& name : names) text += " " + name + "=\"\"";
    return widen(text + "/></bonewaltzer>");
}

void BM_ParseManyAttributes(benchmark::State& state) {
    const String text = manyAttributesText(state.range(0) != 0);
    for (auto _ : state) {
        XMLError error;
        auto doc = ParseXML(text, &error, kXMLTidyText);
        // A refused document could return early and pass for a fast parse, so a failure is
        // reported instead of timed.
        if (!doc) state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_ParseManyAttributes)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Memory at the game-data limit: the process's peak resident size while the reader takes a text of
// 4 MiB that opens elements and never closes them (argument 0: "<a>" repeated, refused at the end
// as unclosed) or holds text and empty elements in turn (argument 1: "x<a/>" repeated). Run each
// alone (--benchmark_filter): the peak is the process's.
std::string atTheLimit(bool nested) {
    const std::string root = "<bonewaltzer>";
    const std::string unit = nested ? "<a>" : "x<a/>";
    // Units are added while the whole still fits the limit. The closed form holds back 14 bytes
    // for "</bonewaltzer>" (11 letters, two brackets and a slash), so its end tag fits too.
    std::string text = root;
    while (text.size() + unit.size() <= OSSARLEVEL_MAX_GAME_DATA_BYTES - (nested ? 0 : 14)) text += unit;
    return nested ? text : text + "</bonewaltzer>";
}

// ru_maxrss is in KiB on Linux. It is a high-water mark that never falls, even after memory is
// released.
int64_t peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_ParseAtTheLimitPeakMemory(benchmark::State& state) {
    const std::string bytes = atTheLimit(state.range(0) == 0);
    // Taken after the input is built, so the narrow text is already in the baseline. The widened
    // copy is made inside the loop and can count towards the growth along with the parsed tree.
    const int64_t before = peakResidentKiB();
    for (auto _ : state) {
        XMLError error;
        benchmark::DoNotOptimize(ParseXML(widen(bytes), &error, kXMLTidyText));
    }
    // KiB to bytes: a growth of 40,960 KiB over an input of about 4 MiB gives a ratio of about 10.
    const double grown = static_cast<double>(peakResidentKiB() - before) * 1024.0;
    state.counters["inputBytes"] = static_cast<double>(bytes.size());
    state.counters["peakMiB"] = static_cast<double>(peakResidentKiB()) / 1024.0;
    state.counters["grownBytesPerInputByte"] = grown / static_cast<double>(bytes.size());
}
BENCHMARK(BM_ParseAtTheLimitPeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PathLookup(benchmark::State& state) {
    XMLError error;
    // The document is parsed once, outside the timing. The path starts below the root element and
    // names an item halfway along 1,000 siblings.
    auto doc = ParseXML(gameDataText(1000), &error, kXMLTidyText);
    for (auto _ : state) benchmark::DoNotOptimize(doc->GetChildAtPath(u"items/item_500"));
}
BENCHMARK(BM_PathLookup);

// Answers each request with the empty level, so that the round trip measures the hand-over to the
// generator and back, not level building.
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
    // The generator works with a reference to the game, so it is declared second and therefore
    // destroyed first.
    LevelGenerator generator(game);
    OssarLevel_GenerationParameters record;
    MakeDefaultParameters(record);
    record.seedText = "seed";
    for (auto _ : state) {
        const int slot = generator.generateLevel(&record);
        // Each slot is waited for and then freed before the next request, so there is one request
        // under way at a time and slots do not pile up.
        generator.waitForLevel(slot);
        generator.freeLevel(slot);
    }
}
BENCHMARK(BM_RequestRoundTrip);

}  // namespace
