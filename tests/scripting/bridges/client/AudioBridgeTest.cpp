/*
 * Drives a real audio player through bridge.audio and checks the outcome in the player's sources
 * or in what the Lua getters return. The fixture writes three sound files, starts the bridge over
 * the player and then adds the files as static sources, so the tests can rely on IDs 1, 2 and 3.
 * Times cross the bridge as microseconds. The last test needs no player and checks the time
 * conversion alone.
 */
#include <cmath>
#include <limits>

#include "audio/support/AudioFiles.h"
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/client/AudioBridge.h"

using qor::sfx::AbstractAudioSource;

namespace {

class AudioBridgeTest : public bridgetest::BridgeTest {
protected:
    AudioBridgeTest() {
        // The files must exist before the sources are added below. Sources get their IDs in this
        // order, starting from 1, and 0 stands for a failed load.
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            EXPECT_TRUE(audiotest::writeSoundFile(game.folder / name, 3.0));
        start({std::make_shared<lua::AudioBridge>(player)});
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            EXPECT_NE(player.addStaticSource(name, false), 0);
    }

    AbstractAudioSource::Status status(int id) { return player.getSource(id)->getStatus(); }

    qor::sfx::AudioPlayer player{game};
};

TEST_F(AudioBridgeTest, IdsAloneRoundAndInTablesTruncate) {
    // A lone 2.5 is rounded to ID 3, so source 2 stays stopped.
    run("bridge.audio.play(2.5)");
    EXPECT_EQ(status(3), AbstractAudioSource::Playing);
    EXPECT_EQ(status(2), AbstractAudioSource::Stopped);
    // Inside a table the same 2.5 is cut to ID 2.
    run("bridge.audio.play({2.5})");
    EXPECT_EQ(status(2), AbstractAudioSource::Playing);
    // Strings, empty tables and unknown IDs do nothing and raise nothing.
    run("bridge.audio.play('1'); bridge.audio.play({}); bridge.audio.play({7, 0}); bridge.audio.play(nil)");
    EXPECT_EQ(status(1), AbstractAudioSource::Stopped);
    run("bridge.audio.pause({2, 3})");
    EXPECT_EQ(status(2), AbstractAudioSource::Paused);
    EXPECT_EQ(status(3), AbstractAudioSource::Paused);
    // The list is sorted first, so the check does not depend on the order in which the bridge
    // gives the IDs.
    EXPECT_EQ(eval<std::string>(
                  "local t = bridge.audio.getActiveSources(); table.sort(t); return table.concat(t, ',')"),
              "2,3");
    // A table and a plain number are both accepted, and together they stop the two sources that
    // were still active.
    run("bridge.audio.stop({2}); bridge.audio.stop(3)");
    EXPECT_EQ(eval<int>("return #bridge.audio.getActiveSources()"), 0);
}

TEST_F(AudioBridgeTest, PlayWithAnOffsetStartsThere) {
    run("bridge.audio.play(1, 1500000)");
    EXPECT_EQ(status(1), AbstractAudioSource::Playing);
    // The source keeps playing between the two calls, so the time can only be bounded from below.
    EXPECT_GE(eval<double>("return bridge.audio.getPlaybackTime(1)"), 1500000);
    // The offset may be a numeric string, and it applies to each source in the table.
    run("bridge.audio.play({2, 3}, '2000000')");
    EXPECT_GE(player.getSource(2)->getPlaybackTime(), sf::seconds(2));
    EXPECT_GE(player.getSource(3)->getPlaybackTime(), sf::seconds(2));
    // Times that do not fit, or are no number at all, neither crash nor wrap.
    run("bridge.audio.setPlaybackTime(1, 0/0); bridge.audio.setPlaybackTime({2}, -1e300)");
    run("bridge.audio.play(3, 1e300)");
}

TEST_F(AudioBridgeTest, FilterTables) {
    struct Case {
        const char* call;
        const char* result;
    };
    // The cases run in order on source 1, so "nil" shows that the filter of an earlier call is
    // gone. A missing type or type 2 leaves no filter. The type '1.9' is cut to 1, the string
    // '0.25' counts as a number, and a gain that is absent or not numeric, such as 'loud', reads
    // as 1.
    const Case cases[] = {
        {"bridge.audio.setFilter(1, {type = 1, gain = 0.5})", "1 0.5 1"},
        {"bridge.audio.setFilter(1)", "nil"},
        {"bridge.audio.setFilter(1, {type = 1, gain = 0.5}); bridge.audio.setFilter(1, {gain = 0.5})", "nil"},
        {"bridge.audio.setFilter({1}, {type = '1.9', gainHF = '0.25', gainLF = 0.1})", "1 1 0.25"},
        {"bridge.audio.setFilter(1, {type = 1, gain = 'loud'})", "1 1 1"},
        {"bridge.audio.setFilter(1, {type = 2, gain = 0.5})", "nil"},
    };
    for (const Case& c : cases) {
        run(c.call);
        EXPECT_EQ(eval<std::string>("local f = bridge.audio.getFilter(1)\n"
                                    "if not f then return 'nil' end\n"
                                    "return f.type .. ' ' .. f.gain .. ' ' .. f.gainHF"),
                  c.result)
            << c.call;
    }
    // There is no source 9. It is skipped without keeping 2 and 3 from getting the filter.
    run("bridge.audio.setFilter({2, 3, 9}, {type = 1, gainHF = 0.5})");
    // 0.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(player.getSource(2)->getFilter().gainHF, 0.5f);
    EXPECT_EQ(player.getSource(3)->getFilter().gainHF, 0.5f);
    EXPECT_EQ(eval<bool>("return bridge.audio.getFilter(9) == nil"), true);
}

TEST_F(AudioBridgeTest, LoopTimesBelowZeroBecomeZero) {
    // The start of -5 reads back as 0. The end of -1 reads back as 3000000, the full length of the
    // three-second sound.
    run("bridge.audio.setLoop(1, true, -5, -1)");
    EXPECT_EQ(eval<std::string>("local l = bridge.audio.getLoop(1)\n"
                                "return tostring(l.active) .. ' ' .. l.start .. ' ' .. l['end']"),
              "true 0 3000000");
    // NaN times must not raise an error, and the loop is still switched off.
    run("bridge.audio.setLoop(1, false, 0/0, 0/0)");
    EXPECT_FALSE(player.getSource(1)->getLoop().active);
}

TEST_F(AudioBridgeTest, GettersOnUnknownIdsGiveTheNullSourcesValues) {
    // Booleans and the nil filter go through tostring because table.concat accepts only strings
    // and numbers. An unknown ID counts as stopped, and its pitch and minimum distance are 1 where
    // the other numbers are 0.
    EXPECT_EQ(eval<std::string>(R"(
        local a = bridge.audio
        local p = a.getPosition(42)
        local l = a.getLoop(0)
        return table.concat({tostring(a.isPlaying(42)), tostring(a.isPaused(42)), tostring(a.isStopped(0)),
            a.getLength(42), a.getPlaybackTime(42), tostring(l.active), l.start, l['end'],
            a.getVolume(42), a.getAttenuation(42), a.getPitch(42), a.getMinimumDistance(42),
            p[1], p[2], p[3], tostring(a.getFilter(42))}, ' '))"),
              "false false true 0 0 false 0 0 0 0 1 1 0 0 0 nil");
    // Setters on unknown IDs do nothing.
    run("bridge.audio.setVolume(42, 1); bridge.audio.setPitch({42, 0}, 2); bridge.audio.setPosition(42, 1, "
        "2, 3)");
}

TEST_F(AudioBridgeTest, ValuesCrossOnTheirScales) {
    run("bridge.audio.setVolume(1, 0.5); bridge.audio.setPitch({1, 2}, 2); bridge.audio.setPosition(1, 1, "
        "2.5, -3)");
    run("bridge.audio.setAttenuation(1, 4); bridge.audio.setMinimumDistance(1, 7)");
    // Each value reads back as it was set, with no factor between Lua and the player: a volume of
    // 0.5 is also 0.5 in C++.
    EXPECT_EQ(eval<std::string>(R"(
        local a = bridge.audio
        local p = a.getPosition(1)
        return table.concat({a.getVolume(1), a.getPitch(1), a.getPitch(2), p[1], p[2], p[3],
            a.getAttenuation(1), a.getMinimumDistance(1), a.getLength(1)}, ' '))"),
              "0.5 2 2 1 2.5 -3 4 7 3000000");
    EXPECT_EQ(player.getSource(1)->getVolume(), 0.5f);
}

TEST_F(AudioBridgeTest, CreateFunctionsGiveZeroForMissingSounds) {
    // The failed call uses up no ID: the three sounds created below get 4, 5 and 6, right after
    // those of the fixture.
    EXPECT_EQ(eval<int>("return bridge.audio.createStreamingSource('missing.ogg')"), 0);
    EXPECT_EQ(eval<bool>("return bridge.audio.isStopped(0)"), true);
    EXPECT_EQ(eval<int>("return bridge.audio.createStaticSource('a.wav')"), 4);
    EXPECT_EQ(eval<int>("return bridge.audio.createStaticSource('b.wav', true)"), 5);
    EXPECT_EQ(eval<int>("return bridge.audio.createStreamingSource('c.wav')"), 6);
}

TEST(AudioBridgeTimeTest, MicrosecondsTruncateAndSaturate) {
    // Fractions are cut towards zero, so 1.9 gives 1 and -1.9 gives -1. NaN becomes 0, and a value
    // too large for 64 bits stops at the largest one.
    EXPECT_EQ(lua::AudioBridge::toTime(1.9).asMicroseconds(), 1);
    EXPECT_EQ(lua::AudioBridge::toTime(-1.9).asMicroseconds(), -1);
    EXPECT_EQ(lua::AudioBridge::toTime(std::nan("")).asMicroseconds(), 0);
    EXPECT_EQ(lua::AudioBridge::toTime(1e300).asMicroseconds(), std::numeric_limits<sf::Int64>::max());
}

}  // namespace
