/*
 * Checks how a stack of configuration layers answers reads and takes writes, with small JSON
 * documents as the layers. A read walks the layers by ascending order number and stops at the
 * first one that gives an answer, while a write goes to the one layer chosen as writable. The
 * aggregator is built anew in each test, but within a test the steps build on each other and must
 * stay in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cfg/Config.h"
#include "cfg/ConfigAggregator.h"
#include "cfg/JSONConfig.h"
#include "cfg/NullConfig.h"
#include "cfg/ValuePrinter.h"
#include "foundation/Error.h"

using cfg::ConfigAggregator;
using cfg::JSONConfig;
using cfg::Value;

namespace {

std::shared_ptr<JSONConfig> layer(const std::string& text) {
    auto json = std::make_shared<JSONConfig>();
    json->loadFromString(text);
    return json;
}

std::string read(const ConfigAggregator& aggregator, const std::string& key) {
    return aggregator.readValue(key).value;
}

}  // namespace

TEST(ConfigAggregator, LayersAreSearchedByAscendingOrderStably) {
    ConfigAggregator aggregator;
    auto minusOne = layer(R"({"k": "-1", "only": "-1"})");
    auto minusThree = layer(R"({"k": "-3"})");
    auto minusTwo = layer(R"({"k": "-2", "mid": "-2"})");
    auto sameAsMinusTwo = layer(R"({"k": "-2b", "mid": "-2b", "tie": "b"})");
    // Added as -1, -3, -2, -2 but searched as -3, -2, -2b, -1. The two layers at -2 keep the order
    // in which they were added, which is why "mid" reads "-2" and not "-2b".
    aggregator.addConfig(minusOne, -1);
    aggregator.addConfig(minusThree, -3);
    aggregator.addConfig(minusTwo, -2);
    aggregator.addConfig(sameAsMinusTwo, -2);
    EXPECT_EQ(read(aggregator, "k"), "-3");
    EXPECT_EQ(read(aggregator, "mid"), "-2");
    EXPECT_EQ(read(aggregator, "tie"), "b");
    EXPECT_EQ(read(aggregator, "only"), "-1");
    EXPECT_EQ(aggregator.readValue("nowhere"), Value{});
    EXPECT_EQ(aggregator.findConfig(*minusTwo), 1u);
    EXPECT_EQ(aggregator.findConfig(*sameAsMinusTwo), 2u);

    // The layer is already in the stack, so a second add changes nothing: its order stays -1.
    aggregator.addConfig(minusOne, -10);
    EXPECT_EQ(aggregator.getConfigOrder(*minusOne), -1);
    // A null layer is not added. Four layers hold positions 0 to 3, and searching for a config
    // that is not among them gives the count, 4.
    aggregator.addConfig(nullptr, 0);
    EXPECT_EQ(aggregator.findConfig(cfg::NullConfig()), 4u);

    // Unlike a second add, this does move the layer: -10 comes before -3, so its "k" wins.
    aggregator.setConfigOrder(*minusOne, -10);
    EXPECT_EQ(read(aggregator, "k"), "-1");
    aggregator.removeConfig(*minusOne);
    EXPECT_FALSE(aggregator.hasConfig(*minusOne));
    // Order 0 is also the answer for an absent layer, so only hasConfig tells it from a layer that
    // really sits at 0.
    EXPECT_EQ(aggregator.getConfigOrder(*minusOne), 0);
    EXPECT_EQ(read(aggregator, "k"), "-3");
}

TEST(ConfigAggregator, WritesReachTheWritableLayerOnly) {
    ConfigAggregator aggregator;
    auto top = layer("{}");
    auto bottom = layer(R"({"name": "bottom"})");
    aggregator.addConfig(top, 0);
    aggregator.addConfig(bottom, 1);

    // No writable layer is set yet, so the value is dropped without an error.
    aggregator.writeValue("name", Value{Value::String, "lost"});
    EXPECT_EQ(top->saveToString(JSONConfig::Compact), "{}");

    aggregator.setWritableConfig(top.get());
    auto stranger = layer("{}");
    // A config that is not one of the layers is not taken as the writable one, and the earlier
    // choice stays.
    aggregator.setWritableConfig(stranger.get());
    EXPECT_EQ(aggregator.getWritableConfig(), top.get());

    aggregator.writeValue("name", Value{Value::String, "top"});
    EXPECT_EQ(read(aggregator, "name"), "top");
    EXPECT_EQ(bottom->readValue("name").value, "bottom");

    // Removing the writable layer also resets the choice, so no pointer to a layer that has left
    // is handed out.
    aggregator.removeConfig(*top);
    EXPECT_EQ(aggregator.getWritableConfig(), nullptr);
    aggregator.setWritableConfig(bottom.get());
    aggregator.clearConfigs();
    EXPECT_EQ(aggregator.getWritableConfig(), nullptr);
    EXPECT_EQ(aggregator.readValue("name"), Value{});
}

TEST(ConfigAggregator, UnsetFallsThroughToTheNextLayer) {
    auto aggregator = std::make_shared<ConfigAggregator>();
    auto user = layer(R"({"volume": 3})");
    auto builtIn = layer(R"({"volume": 8})");
    aggregator->addConfig(user, 0);
    aggregator->addConfig(builtIn, 1);
    aggregator->setWritableConfig(user.get());

    cfg::Config config;
    config.setConfigSource(aggregator);
    cfg::PrimitiveType<cfg::detail::IntKey, false> volume("volume");
    EXPECT_EQ(config.getCachedValue(volume), 3);
    // The user layer stores null, which reads back as the empty Value, so the search goes on and
    // finds 8. The cached 3 has to go as well, or the next read would still give it.
    config.unset("volume");
    EXPECT_EQ(config.getCachedValue(volume), 8);
    EXPECT_EQ(user->saveToString(JSONConfig::Compact), R"({"volume":null})");
}

TEST(ConfigAggregator, BlankValueStopsTheSearch) {
    ConfigAggregator aggregator;
    aggregator.addConfig(std::make_shared<cfg::NullConfig>(), 0);
    aggregator.addConfig(layer(R"({"k": 1})"), 1);
    // Blank with empty text is not the empty Value: it counts as an answer, so the 1 below it is
    // not reached.
    EXPECT_EQ(aggregator.readValue("k"), (Value{Value::Blank, ""}));
}

TEST(ConfigAggregator, LayerErrorsEndTheRead) {
    ConfigAggregator aggregator;
    aggregator.addConfig(layer("{}"), 0);
    // The empty name between the dots makes the JSON layer raise an Error, which the aggregator
    // passes on instead of treating the key as missing.
    EXPECT_THROW(aggregator.readValue("a..b"), Error);
}
