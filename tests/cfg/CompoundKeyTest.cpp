/*
 * Checks config keys that combine several values: colours, pairs of numbers and lists. Each test
 * builds a small JSON store and reads it through the key, which looks up the length of the array
 * first and then its elements. Colours and their channels are cached under ids of their own, so
 * some tests change the store behind the cache and clear single entries to see what is read again.
 * List elements are read without caching or registering a key.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cfg/BasicColor.h"
#include "cfg/BasicList.h"
#include "cfg/BasicVector2f.h"
#include "cfg/JSONConfig.h"
#include "cfg/JsonStore.h"
#include "cfg/SfColor.h"
#include "cfg/ValuePrinter.h"

using cfg::Value;

namespace {

using cfg::test::JsonStore;

// Reads one text element, as the element keys of a list do.
class TextElementKey {
public:
    explicit TextElementKey(std::string path) : path(std::move(path)) {}
    // Puts the path in front of the value, so the test sees which element was read as well as what
    // it held.
    std::string onGet(const cfg::Config& config) const {
        return path + "=" + config.getTransientValue<cfg::detail::StringKey>(path);
    }

private:
    std::string path;
};

}  // namespace

TEST(CompoundKeys, ColoursByLengthAndChannelBits) {
    JsonStore store(R"({"c": {
        "red": [255, 0, 0], "half": [255, 0, 0, 128], "short": [1, 2], "long": [1, 2, 3, 4, 5],
        "text": "red", "object": {"r": 1}, "wrap": [256, -1, 300], "float": [127.9, "12", true, 7]}})");
    struct Case {
        const char* name;
        cfg::Color expected;
    };
    // Three numbers give an opaque colour and four set the alpha as well; other lengths and other
    // types give opaque black. Channels keep their low eight bits, so 256 becomes 0, -1 becomes
    // 255 and 300 becomes 44. Fractions are cut, the text "12" counts as 12, and true counts as 0.
    const Case cases[] = {
        {"c.red", cfg::Color{255, 0, 0, 255}},   {"c.half", cfg::Color{255, 0, 0, 128}},
        {"c.short", cfg::Color{0, 0, 0, 255}},   {"c.long", cfg::Color{0, 0, 0, 255}},
        {"c.text", cfg::Color{0, 0, 0, 255}},    {"c.object", cfg::Color{0, 0, 0, 255}},
        {"c.missing", cfg::Color{0, 0, 0, 255}}, {"c.wrap", cfg::Color{0, 255, 44, 255}},
        {"c.float", cfg::Color{127, 12, 0, 7}},
    };
    for (const auto& c : cases) {
        cfg::BasicColor<false> colour(c.name);
        EXPECT_EQ(colour.onGet(store.config), c.expected) << c.name;
    }
}

TEST(CompoundKeys, ColourConvertsForTheClient) {
    EXPECT_EQ(cfg::toSfColor(cfg::Color{1, 2, 3, 4}), sf::Color(1, 2, 3, 4));
    // A default colour must match the library's default, which is opaque black.
    EXPECT_EQ(cfg::toSfColor(cfg::Color{}), sf::Color());
}

TEST(CompoundKeys, ColourPartsAreCachedKeysWithConsecutiveIds) {
    JsonStore store(R"({"tint": [10, 20, 30]})");
    cfg::BasicColor<false> first("tint");
    cfg::BasicColor<false> second("tint");
    // Keys with the same name share one id, and so one cache entry.
    EXPECT_EQ(first.getID(), second.getID());
    // The channels follow the colour's own id: [0] is at +1 and [3] at +4.
    EXPECT_EQ(cfg::detail::CacheKey::lookUpKey("tint[0]"), first.getID() + 1);
    EXPECT_EQ(cfg::detail::CacheKey::lookUpKey("tint[3]"), first.getID() + 4);
    EXPECT_EQ(first.onGet(store.config), (cfg::Color{10, 20, 30}));

    store.json->writeValue("tint[1]", Value{Value::Integer, "99"});
    store.json->writeValue("tint[3]", Value{Value::Integer, "5"});
    // The store has changed, but the second key still gets the old colour, because the values read
    // through the first are cached.
    EXPECT_EQ(second.onGet(store.config), (cfg::Color{10, 20, 30}));
    store.config.clearSingleCacheEntry(cfg::detail::CacheKey::lookUpKey("tint[1]"));
    // Green is read again as 99. The new alpha stays unseen, as the cached length is still 3.
    EXPECT_EQ(second.onGet(store.config), (cfg::Color{10, 99, 30}));
    store.config.clearSingleCacheEntry(first.getID());
    // Clearing the colour's own entry makes it look at the length again. It is now 4, so the alpha
    // of 5 comes in.
    EXPECT_EQ(first.onGet(store.config), (cfg::Color{10, 99, 30, 5}));
}

TEST(CompoundKeys, MissingColourAsksForTheLengthOnly) {
    JsonStore store("{}");
    std::vector<std::string> asked;
    // Notes the name of each missing key and answers with an empty value, so the keys below fall
    // back to their defaults.
    store.config.setMissingKeyFunction([&](std::string name) {
        asked.push_back(name);
        return Value{};
    });
    cfg::BasicColor<false> colour("absent.colour");
    cfg::BasicVector2f<false> size("absent.size");
    EXPECT_EQ(colour.onGet(store.config), (cfg::Color{0, 0, 0, 255}));
    EXPECT_EQ(size.onGet(store.config), sf::Vector2f(0.f, 0.f));
    // A missing array is noticed from its length, so no request follows for single elements.
    EXPECT_EQ(asked, (std::vector<std::string>{"absent.colour[length]", "absent.size[length]"}));
}

TEST(CompoundKeys, VectorsOfTwoNumbers) {
    JsonStore store(R"({"v": {"size": [640, 360.5], "one": [640], "three": [1, 2, 3], "text": "640x360",
        "huge": [1e39, -1e39], "mixed": ["12", true], "holes": [null, {"x": 1}]}})");
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        sf::Vector2f expected;
    };
    // Anything but exactly two elements gives zero for both parts. 1e39 is beyond the largest
    // float, about 3.4e38, and becomes infinity with its sign kept. Elements that are no number,
    // such as true, null or an object, count as 0.
    const Case cases[] = {
        {"v.size", {640.f, 360.5f}}, {"v.one", {0.f, 0.f}},     {"v.three", {0.f, 0.f}},
        {"v.text", {0.f, 0.f}},      {"v.missing", {0.f, 0.f}}, {"v.huge", {infinity, -infinity}},
        {"v.mixed", {12.f, 0.f}},    {"v.holes", {0.f, 0.f}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cfg::BasicVector2f<false>(c.name).onGet(store.config), c.expected) << c.name;
    }
}

TEST(CompoundKeys, ListsFollowTheCurrentLengthWithTransientReads) {
    JsonStore store(R"({"items": ["a", 2, null]})");
    cfg::BasicList<TextElementKey, true> list("items");
    // Counted after the list is constructed, so the last check shows that reading elements of
    // changing lists registers no keys.
    size_t registered = cfg::detail::CacheKey::getKeyList().size();
    // The null element still takes its place in the list and reads as empty text.
    EXPECT_EQ(list.onGet(store.config), (std::vector<std::string>{"items[0]=a", "items[1]=2", "items[2]="}));

    // Writing the length shortens the array itself, and the list follows at once, with no cache
    // entry to clear.
    store.json->writeValue("items[length]", Value{Value::Integer, "1"});
    EXPECT_EQ(list.onGet(store.config), (std::vector<std::string>{"items[0]=a"}));
    // Writing just past the end makes the array longer again.
    store.json->writeValue("items[1]", Value{Value::String, "b"});
    EXPECT_EQ(list.onGet(store.config), (std::vector<std::string>{"items[0]=a", "items[1]=b"}));
    store.json->writeValue("items", Value{Value::String, "no longer an array"});
    // A text has no array length, so the list is empty instead of failing.
    EXPECT_TRUE(list.onGet(store.config).empty());
    EXPECT_EQ(cfg::detail::CacheKey::getKeyList().size(), registered);
}
