/*
 * Exercises typed reads over a configuration source, from the registry that gives key names their
 * IDs to the conversions, the caches and the callbacks for missing or non-numeric values. A cached
 * read asks the source once, converts the text for the key's type and keeps the result under the
 * key's ID until that entry is cleared. Writing or unsetting through the config clears it, whereas
 * a change made directly in the source does not. The registry is shared by the whole process,
 * while a config and its caches belong to one test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cfg/Config.h"
#include "cfg/JSONConfig.h"
#include "cfg/JsonStore.h"
#include "cfg/NullConfig.h"
#include "cfg/ValuePrinter.h"
#include "foundation/Error.h"

using cfg::Config;
using cfg::JSONConfig;
using cfg::PrimitiveType;
using cfg::Value;
using cfg::detail::BoolKey;
using cfg::detail::CacheKey;
using cfg::detail::FloatKey;
using cfg::detail::IntKey;
using cfg::detail::StringKey;

namespace {

using cfg::test::JsonStore;

// Counts the reads that reach it.
class CountingSource : public cfg::NullConfig {
public:
    // Answers with text whatever the key, so an int key has to convert "7" to 7.
    Value readValue(const std::string& key) const override {
        ++reads;
        return Value{Value::String, "7"};
    }
    // Mutable because readValue is const and still has to count.
    mutable int reads = 0;
};

// With false the key registers its name and takes an ID, which cached reads need; with true, as
// for the transient key below, the name stays out of the registry.
template <class K>
using Key = PrimitiveType<K, false>;

}  // namespace

TEST(ConfigKeys, RegistryHandsOutIdsInFirstUseOrder) {
    // Other tests may have registered names before this one runs, so IDs are compared with the
    // first one here and not with fixed numbers.
    uint32_t first = CacheKey::addKey("registry.test.first");
    EXPECT_EQ(CacheKey::addKey("registry.test.second"), first + 1);
    EXPECT_EQ(CacheKey::addKey("registry.test.first"), first);
    EXPECT_EQ(CacheKey::lookUpKey("registry.test.first"), first);
    // Asked twice because a lookup must not register the name: if it did, the second call would
    // find an ID.
    EXPECT_EQ(CacheKey::lookUpKey("registry.test.never"), CacheKey::INVALID_ID);
    EXPECT_EQ(CacheKey::lookUpKey("registry.test.never"), CacheKey::INVALID_ID);
    EXPECT_EQ(CacheKey::lookUpID(first + 1), "registry.test.second");
    // The list's size is one past the last ID in use, and an unknown ID gives the empty string
    // instead of failing.
    EXPECT_EQ(CacheKey::lookUpID(static_cast<uint32_t>(CacheKey::getKeyList().size())), "");
    EXPECT_EQ(CacheKey::getKeyMap().size(), CacheKey::getKeyList().size());

    // An ID belongs to the name and not to the type, so keys of different types share it. Clearing
    // one ID can therefore drop the entries of all types.
    Key<IntKey> intKey("registry.test.shared");
    Key<StringKey> stringKey("registry.test.shared");
    EXPECT_EQ(intKey.getID(), stringKey.getID());
    EXPECT_EQ(stringKey.getKey(), "registry.test.shared");

    size_t registered = CacheKey::getKeyList().size();
    PrimitiveType<IntKey, true> transient("registry.test.transient");
    EXPECT_EQ(transient.getKey(), "registry.test.transient");
    EXPECT_EQ(CacheKey::getKeyList().size(), registered);
}

TEST(ConfigConversion, IntegerTexts) {
    // Parsing skips leading white space, accepts a sign and stops at the first character that is
    // no digit, so "1.9" gives 1 and "0x10" gives 0. Large values behave like an unsigned 64-bit
    // parse cast to signed: 2^63 becomes INT64_MIN, 2^64-1 becomes -1, and anything larger stops
    // at the unsigned maximum and so gives -1 too.
    const std::vector<std::pair<std::string, int64_t>> cases = {
        {"-5", -5},
        {"-1", -1},
        {" 42", 42},
        {"1.9", 1},
        {"2.75", 2},
        {"12abc", 12},
        {"true", 0},
        {"", 0},
        {"0x10", 0},
        {"18446744073709551615", -1},
        {"99999999999999999999999", -1},
        {"9223372036854775808", INT64_MIN},
        {"+3", 3},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(IntKey::fromText(text), expected) << text;
    }
}

TEST(ConfigConversion, BoolTexts) {
    // Text is true when it is exactly "true" or when its integer part is not zero. "0.5" has the
    // integer part 0 and is false, and "True" is neither the exact word nor a number.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"true", true},  {"false", false}, {"", false},  {"1", true},    {"2", true},
        {"-1", true},    {"10", true},     {"0", false}, {"0.5", false}, {"yes", false},
        {"True", false}, {"TRUE", false},  {" 3", true},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(BoolKey::fromText(text), expected) << text;
    }
}

TEST(ConfigConversion, FloatTexts) {
    // Unlike the integer conversion, this one reads hexadecimal: "0x10" gives 16 here and 0 there.
    // Text after the number is ignored in both.
    const std::vector<std::pair<std::string, double>> cases = {
        {"2.5", 2.5}, {"-1e3", -1000.0}, {"", 0.0}, {"abc", 0.0}, {" 7x", 7.0}, {"0x10", 16.0}, {"1", 1.0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_DOUBLE_EQ(FloatKey::fromText(text), expected) << text;
    }
}

TEST(ConfigRead, TypedReadsOfJsonValues) {
    JsonStore store(R"({"i": -3, "f": 2.75, "b": true, "s": "word", "n": "10"})");
    EXPECT_EQ(store.config.getCachedValue(Key<IntKey>("i")), -3);
    // The source hands its values over as text, so the int key parses "2.75" and stops at the
    // point.
    EXPECT_EQ(store.config.getCachedValue(Key<IntKey>("f")), 2);
    EXPECT_DOUBLE_EQ(store.config.getCachedValue(Key<FloatKey>("f")), 2.75);
    EXPECT_TRUE(store.config.getCachedValue(Key<BoolKey>("b")));
    EXPECT_TRUE(store.config.getCachedValue(Key<BoolKey>("n")));
    EXPECT_EQ(store.config.getCachedValue(Key<StringKey>("s")), "word");
    EXPECT_EQ(store.config.getCachedValue(Key<StringKey>("f")), "2.75");
    EXPECT_EQ(store.config.getTransientValue<IntKey>("n"), 10);
    EXPECT_EQ(store.config.getTransientValue<StringKey>("b"), "true");
}

TEST(ConfigRead, MissingKeysReadAsZeroValuesOrTheMissingKeyFunction) {
    JsonStore store;
    EXPECT_EQ(store.config.getCachedValue(Key<IntKey>("missing.int")), 0);
    EXPECT_FALSE(store.config.getCachedValue(Key<BoolKey>("missing.bool")));
    EXPECT_EQ(store.config.getCachedValue(Key<FloatKey>("missing.float")), 0.0);
    EXPECT_EQ(store.config.getCachedValue(Key<StringKey>("missing.string")), "");

    std::vector<std::string> asked;
    store.config.setMissingKeyFunction([&](std::string name) {
        asked.push_back(name);
        return Value{Value::Integer, "41"};
    });
    EXPECT_EQ(store.config.getCachedValue(Key<IntKey>("missing.fn")), 41);
    // The function's answer is cached like a value from the source, so the second read does not
    // call it and "missing.fn" appears once in the list.
    EXPECT_EQ(store.config.getCachedValue(Key<IntKey>("missing.fn")), 41);
    EXPECT_EQ(store.config.getTransientValue<IntKey>("missing.fn2"), 41);
    EXPECT_EQ(asked, (std::vector<std::string>{"missing.fn", "missing.fn2"}));
    EXPECT_EQ(store.config.getMissingKeyFunction()("x").value, "41");

    // Passing nullptr does not bring the zero values back: the empty function is still called for
    // a missing key, and that call throws.
    store.config.setMissingKeyFunction(nullptr);
    EXPECT_THROW(store.config.getCachedValue(Key<IntKey>("missing.nofn")), std::bad_function_call);
}

TEST(ConfigRead, StoreWithoutSourceAnswersZeroValuesWithoutMissingKeyFunction) {
    Config config;
    bool called = false;
    config.setMissingKeyFunction([&](std::string) {
        called = true;
        return Value{Value::Integer, "5"};
    });
    EXPECT_EQ(config.getConfigSource(), nullptr);
    // Without a source the zero value is given at once; the missing key function is for keys that
    // a source was asked for and did not have.
    EXPECT_EQ(config.getCachedValue(Key<IntKey>("nosource.int")), 0);
    EXPECT_EQ(config.getCachedValue(Key<StringKey>("nosource.string")), "");
    EXPECT_FALSE(called);

    auto json = std::make_shared<JSONConfig>();
    config.setConfigSource(json);
    EXPECT_EQ(config.getConfigSource(), json.get());
    config.setConfigSource(nullptr);
    EXPECT_EQ(config.getConfigSource(), nullptr);
}

TEST(ConfigCache, CachedValuesGoStaleUntilCleared) {
    JsonStore store(R"({"stale": 1})");
    Key<IntKey> intKey("stale");
    Key<StringKey> stringKey("stale");
    EXPECT_EQ(store.config.getCachedValue(intKey), 1);
    EXPECT_EQ(store.config.getCachedValue(stringKey), "1");

    // The source changes behind the cache, so the cached read still gives 1 while the transient
    // read goes to the source and gives 2.
    store.set("stale", Value{Value::Integer, "2"});
    EXPECT_EQ(store.config.getCachedValue(intKey), 1);
    EXPECT_EQ(store.config.getTransientValue<IntKey>("stale"), 2);

    // Both key types share this ID, so clearing it through the int key refreshes the string entry
    // too.
    store.config.clearSingleCacheEntry(intKey.getID());
    EXPECT_EQ(store.config.getCachedValue(intKey), 2);
    EXPECT_EQ(store.config.getCachedValue(stringKey), "2");

    auto other = std::make_shared<JSONConfig>();
    other->loadFromString(R"({"stale": 3})");
    // A new source does not clear the caches. Whoever swaps sources must clear them, or keys
    // already read keep the old source's values.
    store.config.setConfigSource(other);
    EXPECT_EQ(store.config.getCachedValue(intKey), 2);
    EXPECT_EQ(store.config.getTransientValue<IntKey>("stale"), 3);
    // Clearing INVALID_ID does nothing, so the result of a failed lookUpKey can be passed on
    // unchecked.
    store.config.clearSingleCacheEntry(CacheKey::INVALID_ID);
    EXPECT_EQ(store.config.getCachedValue(intKey), 2);
}

TEST(ConfigCache, CachedReadsAskTheSourceOnce) {
    Config config;
    auto source = std::make_shared<CountingSource>();
    config.setConfigSource(source);
    Key<IntKey> key("counting.key");
    EXPECT_EQ(config.getCachedValue(key), 7);
    EXPECT_EQ(config.getCachedValue(key), 7);
    EXPECT_EQ(source->reads, 1);
    config.getTransientValue<IntKey>("counting.key");
    config.getTransientValue<IntKey>("counting.key");
    // One read for the two cached calls and one for each transient call: transient reads do not
    // use the cached value even when there is one.
    EXPECT_EQ(source->reads, 3);
}

TEST(ConfigCache, SourceErrorsLeaveTheSlotUnread) {
    JsonStore store;
    Key<IntKey> bad("bad-name.x");
    EXPECT_THROW(store.config.getCachedValue(bad), Error);
    // The second read has to throw again. Had the failed first read marked its slot as filled,
    // this one would quietly give 0.
    EXPECT_THROW(store.config.getCachedValue(bad), Error);
}

TEST(ConfigCache, ClearingAllCachesKeepsTheirForm) {
    JsonStore store(R"({"all": {"i": 1, "s": "a"}})");
    // Only the int cache is made dense, so the checks at the end can show that clearing empties
    // both caches but leaves each in its own form.
    cfg::detail::CacheGetter<IntKey>::get(store.config).setDense(true);
    Key<IntKey> i("all.i");
    Key<StringKey> s("all.s");
    EXPECT_EQ(store.config.getCachedValue(i), 1);
    EXPECT_EQ(store.config.getCachedValue(s), "a");
    store.set("all", Value{});
    store.config.clearAllCaches();
    EXPECT_EQ(store.config.getCachedValue(i), 0);
    EXPECT_EQ(store.config.getCachedValue(s), "");
    EXPECT_TRUE(cfg::detail::CacheGetter<IntKey>::get(store.config).isDense());
    EXPECT_FALSE(cfg::detail::CacheGetter<StringKey>::get(store.config).isDense());
}

TEST(ConfigCache, WritingAStringKeyCachesAndWritesThrough) {
    JsonStore store(R"({"w": 5})");
    Key<StringKey> text("w");
    Key<IntKey> number("w");
    EXPECT_EQ(store.config.getCachedValue(number), 5);
    // The write drops the int entry for the same ID, so the next int read converts the new text
    // "12" instead of answering the old 5. The document now holds a string where it held a number.
    store.config.writeValue(text, "12");
    EXPECT_EQ(store.config.getCachedValue(text), "12");
    EXPECT_EQ(store.config.getCachedValue(number), 12);
    EXPECT_EQ(store.json->saveToString(JSONConfig::Compact), R"({"w":"12"})");
}

TEST(ConfigCache, UnsetClearsAndWritesTheEmptyValue) {
    JsonStore store(R"({"u": {"a": 1, "b": 2}})");
    Key<IntKey> a("u.a");
    EXPECT_EQ(store.config.getCachedValue(a), 1);
    store.config.unset("u.a");
    EXPECT_EQ(store.config.getCachedValue(a), 0);
    EXPECT_EQ(store.json->saveToString(JSONConfig::Compact), R"({"u":{"a":null,"b":2}})");

    // A name that no key has registered is still written to the source, creating the objects on
    // its path, but it is not added to the registry.
    store.config.unset("u.never.registered");
    EXPECT_EQ(CacheKey::lookUpKey("u.never.registered"), CacheKey::INVALID_ID);
    EXPECT_EQ(store.json->saveToString(JSONConfig::Compact),
              R"({"u":{"a":null,"b":2,"never":{"registered":null}}})");
}

TEST(ConfigCache, SwitchingFormsKeepsCachedValues) {
    JsonStore store(R"({"d": {"i": 4, "s": "x", "f": 0.5, "b": true}})");
    Key<IntKey> i("d.i");
    Key<StringKey> s("d.s");
    Key<FloatKey> f("d.f");
    Key<BoolKey> b("d.b");
    auto readAll = [&] {
        EXPECT_EQ(store.config.getCachedValue(i), 4);
        EXPECT_EQ(store.config.getCachedValue(s), "x");
        EXPECT_EQ(store.config.getCachedValue(f), 0.5);
        EXPECT_TRUE(store.config.getCachedValue(b));
    };
    auto setAll = [&](bool dense) {
        cfg::detail::CacheGetter<IntKey>::get(store.config).setDense(dense);
        cfg::detail::CacheGetter<StringKey>::get(store.config).setDense(dense);
        cfg::detail::CacheGetter<FloatKey>::get(store.config).setDense(dense);
        cfg::detail::CacheGetter<BoolKey>::get(store.config).setDense(dense);
    };
    // Fills the four caches; this has to happen before the source is emptied, or there would be
    // nothing to keep.
    readAll();
    // Values now change in the source: reads that still answer the old ones prove the
    // cached entries survived each switch.
    store.set("d", Value{});
    // The repeated true and false also set a form that the cache already has, which must keep the
    // entries just as a real switch does.
    for (bool dense : {true, true, false, false, true}) {
        setAll(dense);
        EXPECT_EQ(cfg::detail::CacheGetter<IntKey>::get(store.config).isDense(), dense);
        readAll();
    }
}

TEST(ConfigCache, ClearingBeyondADenseListGrowsItAndKeepsValues) {
    JsonStore store(R"({"g": 9})");
    auto& cache = cfg::detail::CacheGetter<IntKey>::get(store.config);
    cache.setDense(true);
    Key<IntKey> key("g");
    EXPECT_EQ(store.config.getCachedValue(key), 9);
    store.set("g", Value{Value::Integer, "10"});
    // An ID this far past the key's own reaches beyond the dense list. The entry for "g" must
    // survive, which the old 9 shows, since the source already says 10.
    store.config.clearSingleCacheEntry(key.getID() + 1000);
    EXPECT_EQ(store.config.getCachedValue(key), 9);
    store.config.clearSingleCacheEntry(key.getID());
    EXPECT_EQ(store.config.getCachedValue(key), 10);
}

// A number key over text that is no number is told once per cache fill; the value converts as
// ever. Numbers in text form (the command line's) and absent values are not told.
TEST(ConfigRead, NumberKeysTellOfValuesThatAreNoNumbers) {
    JsonStore store(R"({"word": "fast", "flag": true, "text": "30", "half": "12abc", "n": 2.5, "e": ""})");
    std::vector<std::string> told;
    store.config.setNotANumberFunction(
        [&](const std::string& name, const Value& value) { told.push_back(name + "=" + value.value); });
    EXPECT_EQ(store.config.getCachedValue(Key<FloatKey>("word")), 0.0);
    // Answered from the cache, so nothing is converted and nothing is told a second time.
    EXPECT_EQ(store.config.getCachedValue(Key<FloatKey>("word")), 0.0);
    EXPECT_EQ(store.config.getCachedValue(Key<IntKey>("flag")), 0);
    EXPECT_EQ(store.config.getCachedValue(Key<IntKey>("half")), 12);
    EXPECT_EQ(store.config.getCachedValue(Key<FloatKey>("e")), 0.0);
    // "30" is a whole number in text form, 2.5 is a number even though the int key cuts it to 2,
    // and an absent key has no value to tell of.
    for (const char* quiet : {"text", "n", "absent"}) {
        store.config.getCachedValue(Key<FloatKey>(quiet));
        store.config.getCachedValue(Key<IntKey>(quiet));
    }
    // String and bool keys do not ask for a number, so they stay quiet about "fast".
    store.config.getCachedValue(Key<StringKey>("word"));
    store.config.getCachedValue(Key<BoolKey>("word"));
    EXPECT_EQ(told, (std::vector<std::string>{"word=fast", "flag=true", "half=12abc", "e="}));

    // After clearing, the next read fills the cache anew and tells again, which makes five
    // reports.
    store.config.clearAllCaches();
    store.config.getCachedValue(Key<FloatKey>("word"));
    EXPECT_EQ(told.size(), 5u);
}
