/*
 * Checks that writes made through a WriteRecorder reach the JSON document and can be made again
 * after a reload. The test and the recorder share one JSONConfig, so loading new text replaces the
 * content beneath the recorder while its recorded writes remain for replay().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cfg/JSONConfig.h"
#include "cfg/ValuePrinter.h"
#include "cfg/WriteRecorder.h"

using cfg::JSONConfig;
using cfg::Value;
using cfg::WriteRecorder;

// Writes made again over a freshly loaded document: each key's last value, later keys over
// earlier ones, over what the new document holds.
TEST(WriteRecorder, ReplayMakesEachKeysLastWriteAgainInOrder) {
    auto json = std::make_shared<JSONConfig>();
    json->loadFromString(R"({"a": {"b": 1, "c": 2}, "list": [1, 2, 3], "kept": "file"})");
    WriteRecorder recorder(json);
    recorder.writeValue("a.b", cfg::makeStringValue("first"));
    // Replaces the whole object, dropping "c"; the next write turns "a" back into an object
    // holding only "b". Replayed at the position of its first write, "a.b" would be lost under
    // "whole".
    recorder.writeValue("a", cfg::makeStringValue("whole"));
    recorder.writeValue("a.b", cfg::makeStringValue("last"));
    // Writing the length cuts the array: [1, 2, 3] becomes [1], and on replay [4, 5, 6, 7] becomes
    // [4].
    recorder.writeValue("list[length]", cfg::makeIntegerValue(1));
    recorder.writeValue("gone", cfg::makeStringValue("x"));
    recorder.writeValue("gone", Value{});
    EXPECT_EQ(json->saveToString(JSONConfig::Compact),
              R"({"a":{"b":"last"},"list":[1],"kept":"file","gone":null})");

    json->loadFromString(R"({"a": {"b": 7, "c": 8}, "list": [4, 5, 6, 7], "kept": "file"})");
    EXPECT_TRUE(recorder.replay().empty());
    EXPECT_EQ(json->saveToString(JSONConfig::Compact),
              R"({"a":{"b":"last"},"list":[4],"kept":"file","gone":null})");
    EXPECT_EQ(recorder.readValue("a.c"), Value{});
    EXPECT_EQ(recorder.readValue("kept").value, "file");
}

// A write the reloaded document no longer takes is skipped with its message; the rest are made.
TEST(WriteRecorder, ReplaySkipsWritesTheTargetNowRefuses) {
    auto json = std::make_shared<JSONConfig>();
    std::string big = "[0";
    // With the leading 0 this makes 70000 elements, so index 69999 is the last one and writing it
    // needs no growth.
    for (int i = 1; i < 70000; ++i) big += ",0";
    json->loadFromString("{\"list\": " + big + "]}");
    WriteRecorder recorder(json);
    recorder.writeValue("list[69999]", cfg::makeStringValue("end"));
    recorder.writeValue("other", cfg::makeStringValue("made"));

    // Now "list" is absent, and the same write would have to create all 70000 elements.
    json->loadFromString("{}");
    const std::vector<std::string> refusals = recorder.replay();
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].find("would grow an array from 0 to 70000 elements"), std::string::npos)
        << refusals[0];
    EXPECT_EQ(json->readValue("other").value, "made");
}
