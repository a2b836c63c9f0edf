// Cached typed configuration reads (the per-frame hot path) against plain hash map
// look-ups of the same settings.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cfg/Config.h"
#include "cfg/JSONConfig.h"

namespace {

constexpr int KEY_COUNT = 16;

// The one source of setting names: the document writer, the typed keys and both name lists call
// it, so index 3 means "qor.bench.setting3" everywhere. A change here reaches them all together.
std::string keyName(int i) { return "qor.bench.setting" + std::to_string(i); }

// Starts from an empty JSON object and writes each setting as Integer text, so setting 3 holds
// "21" and setting 15 holds "105". The hash map cases store the same i * 7 values as numbers.
std::shared_ptr<cfg::JSONConfig> makeDocument() {
    auto json = std::make_shared<cfg::JSONConfig>();
    json->loadFromString("{}");
    for (int i = 0; i < KEY_COUNT; ++i) {
        json->writeValue(keyName(i), cfg::Value{cfg::Value::Integer, std::to_string(i * 7)});
    }
    return json;
}

// K selects the value type a key reads. The keys are built once per run, so the timed loop does no
// name formatting.
template <class K>
std::vector<cfg::PrimitiveType<K, false>> makeKeys() {
    std::vector<cfg::PrimitiveType<K, false>> keys;
    for (int i = 0; i < KEY_COUNT; ++i) keys.emplace_back(keyName(i));
    return keys;
}

// Switches the int and the string cache together, so a run is in one mode whichever key type it
// reads.
void setDense(cfg::Config& config, bool dense) {
    cfg::detail::CacheGetter<cfg::detail::IntKey>::get(config).setDense(dense);
    cfg::detail::CacheGetter<cfg::detail::StringKey>::get(config).setDense(dense);
}

// The mode is set before the source is attached and before any key is read. No warm-up pass
// precedes the loop, so whatever a first read costs falls into the first iteration.
template <class K>
void cachedReads(benchmark::State& state, bool dense) {
    cfg::Config config;
    setDense(config, dense);
    config.setConfigSource(makeDocument());
    auto keys = makeKeys<K>();
    for (auto _ : state) {
        for (const auto& key : keys) benchmark::DoNotOptimize(config.getCachedValue(key));
    }
    // One iteration reads all 16 keys, so the items rate counts single reads and can be compared
    // with the map cases.
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}

void BM_CachedIntReadDense(benchmark::State& state) { cachedReads<cfg::detail::IntKey>(state, true); }
void BM_CachedIntReadSparse(benchmark::State& state) { cachedReads<cfg::detail::IntKey>(state, false); }
void BM_CachedStringReadDense(benchmark::State& state) { cachedReads<cfg::detail::StringKey>(state, true); }

// The find result is dereferenced unchecked, which holds because the loop looks up only names
// inserted above. Each look-up hashes and compares a whole string.
void BM_UnorderedMapByName(benchmark::State& state) {
    std::unordered_map<std::string, int64_t> map;
    std::vector<std::string> names;
    for (int i = 0; i < KEY_COUNT; ++i) {
        names.push_back(keyName(i));
        map[names.back()] = i * 7;
    }
    for (auto _ : state) {
        for (const auto& name : names) benchmark::DoNotOptimize(map.find(name)->second);
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}

// Uses ids 0 to 15 in place of names, which leaves the cost of the map without string hashing.
void BM_UnorderedMapById(benchmark::State& state) {
    std::unordered_map<uint32_t, int64_t> map;
    for (uint32_t i = 0; i < KEY_COUNT; ++i) map[i] = i * 7;
    for (auto _ : state) {
        for (uint32_t i = 0; i < KEY_COUNT; ++i) benchmark::DoNotOptimize(map.find(i)->second);
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}

// Passes the name itself on each read instead of a prebuilt key object. The names are formatted
// before timing starts.
void BM_TransientIntRead(benchmark::State& state) {
    cfg::Config config;
    config.setConfigSource(makeDocument());
    std::vector<std::string> names;
    for (int i = 0; i < KEY_COUNT; ++i) names.push_back(keyName(i));
    for (auto _ : state) {
        for (const auto& name : names) {
            benchmark::DoNotOptimize(config.getTransientValue<cfg::detail::IntKey>(name));
        }
    }
    state.SetItemsProcessed(state.iterations() * KEY_COUNT);
}

}  // namespace

BENCHMARK(BM_CachedIntReadDense);
BENCHMARK(BM_CachedIntReadSparse);
BENCHMARK(BM_CachedStringReadDense);
BENCHMARK(BM_UnorderedMapByName);
BENCHMARK(BM_UnorderedMapById);
BENCHMARK(BM_TransientIntRead);
