/*
 * Checks that a group of sources can be started, paused, moved and stopped together so that they
 * stay on the same sample. The fixture gives a player the same 4 s sine twice, once loaded whole
 * and once streamed, and group applies an optional status and time to them through a synchronizer.
 * Positions are then compared in samples with readTogether, which allows for a mixer that runs
 * during the reading. The later tests call SynchronizedSource directly to check its bounded wait,
 * and use recording sources to check the order of calls in the default synchronizer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "audio/AsyncAudioSource.h"
#include "audio/AudioPlayer.h"
#include "audio/DefaultAudioSynchronizer.h"
#include "audio/NullAudioSource.h"
#include "audio/StaticAudioSource.h"
#include "audio/StreamingAudioSource.h"
#include "audio/support/AudioFiles.h"
#include "support/FakeGame.h"
#include "support/LogCapture.h"

using qor::sfx::AbstractAudioSource;
using qor::sfx::AudioPlayer;
using qor::sfx::SynchronizedSource;

namespace {

// Rounding to whole samples makes positions comparable with ==; 1.5 s becomes 66,150.
long toSamples(sf::Time time) { return std::lround(time.asSeconds() * audiotest::SampleRate); }

// Reads a, b, a until both readings of a agree (the mixer did not move in between), then
// gives a and b in samples.
std::optional<std::pair<long, long>> readTogether(const AbstractAudioSource& a,
                                                  const AbstractAudioSource& b) {
    // Gives up after 200 tries, so callers must check for an empty result before using the pair.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const long first = toSamples(a.getPlaybackTime());
        const long other = toSamples(b.getPlaybackTime());
        // If a has not moved, b was read at the same mixer position, so any difference between
        // them is real.
        if (toSamples(a.getPlaybackTime()) == first) return std::pair(first, other);
    }
    return std::nullopt;
}

class SynchronizedPlaybackTest : public ::testing::Test {
protected:
    // A failed assertion here ends the set-up and skips the test body, so tests can rely on both
    // ids.
    void SetUp() override {
        ASSERT_TRUE(audiotest::writeSoundFile(game.folder / "static.wav", 4.0));
        ASSERT_TRUE(audiotest::writeSoundFile(game.folder / "stream.ogg", 4.0));
        // The second argument chooses loading in the background; false has the sound ready on
        // return.
        staticId = player.addStaticSource("static.wav", false);
        streamId = player.addStreamingSource("stream.ogg");
        // The player answers 0 when it could not add a source.
        ASSERT_NE(staticId, 0);
        ASSERT_NE(streamId, 0);
    }

    // Dereferences what the player returns, so the id must belong to a source it holds.
    AbstractAudioSource& source(int id) { return *player.getSource(id); }

    // Leaving out the status or the time leaves that part unset in the synchronizer, which then
    // works it out from the sources. Without ids the static source comes first and the stream
    // second, and that order matters when the status is missing.
    void group(std::optional<AbstractAudioSource::Status> status, std::optional<sf::Time> time,
               std::vector<int> ids = {}) {
        qor::sfx::AudioSynchronizer synchronizer =
            player.makeSynchronizer(ids.empty() ? std::vector<int>{staticId, streamId} : ids);
        if (status) synchronizer.setStatus(*status);
        if (time) synchronizer.setTime(*time);
        synchronizer.synchronize();
    }

    // The range includes atLeast and leaves out below. The lower bound shows where playback
    // started, and the upper one leaves room for the time the test itself takes.
    void expectInStep(long atLeast, long below) {
        const auto readings = readTogether(source(staticId), source(streamId));
        ASSERT_TRUE(readings);
        EXPECT_EQ(readings->first, readings->second);
        EXPECT_GE(readings->first, atLeast);
        EXPECT_LT(readings->first, below);
    }

    // Declared before the player, which is constructed from it and so has to be destroyed first.
    testsupport::FakeGame game;
    AudioPlayer player{game};
    int staticId = 0;
    int streamId = 0;
};

}  // namespace

TEST_F(SynchronizedPlaybackTest, StaticAndStreamedStartAtTheSameSample) {
    group(AbstractAudioSource::Playing, sf::seconds(1.5f));
    EXPECT_EQ(source(staticId).getStatus(), AbstractAudioSource::Playing);
    EXPECT_EQ(source(streamId).getStatus(), AbstractAudioSource::Playing);
    // The range is 66,150 to 110,250 samples: nothing before 1.5 s, and up to a second of playing.
    expectInStep(toSamples(sf::seconds(1.5f)), toSamples(sf::seconds(2.5f)));
}

TEST_F(SynchronizedPlaybackTest, PausedGroupResumesTogetherFromItsPosition) {
    group(AbstractAudioSource::Playing, sf::seconds(1.f));
    // No time is given, so the group pauses where it is.
    group(AbstractAudioSource::Paused, std::nullopt);
    EXPECT_EQ(source(staticId).getStatus(), AbstractAudioSource::Paused);
    EXPECT_EQ(source(streamId).getStatus(), AbstractAudioSource::Paused);
    const auto paused = readTogether(source(staticId), source(streamId));
    ASSERT_TRUE(paused);
    EXPECT_EQ(paused->first, paused->second);

    group(AbstractAudioSource::Playing, std::nullopt);
    // Had the group restarted from the beginning, the position would be below the one it was
    // paused at.
    expectInStep(paused->first, paused->first + toSamples(sf::seconds(1.f)));
}

TEST_F(SynchronizedPlaybackTest, SourcesPausedTogetherResumeAloneWhereTheyWere) {
    group(AbstractAudioSource::Playing, sf::seconds(2.f));
    group(AbstractAudioSource::Paused, std::nullopt);
    // Each source is resumed by its own play, outside any group. Being paused by a group must not
    // make it lose its position.
    source(streamId).play();
    source(staticId).play();
    EXPECT_GE(source(streamId).getPlaybackTime(), sf::seconds(2.f));
    EXPECT_GE(source(staticId).getPlaybackTime(), sf::seconds(2.f));
}

TEST_F(SynchronizedPlaybackTest, OneStoppedSourceRestartsAllFromTheirStart) {
    group(AbstractAudioSource::Playing, sf::seconds(2.f));
    // Stopping rewinds this source to zero while the other is past 2 s. Without a given time the
    // group cannot go on from one position, so the next start takes both back to 0.
    source(streamId).stop();
    group(AbstractAudioSource::Playing, std::nullopt);
    expectInStep(0, toSamples(sf::seconds(1.f)));
}

TEST_F(SynchronizedPlaybackTest, TimeWithoutStatusFollowsTheFirstSource) {
    // With a time but no status, the group takes the status of its first source, here stopped, so
    // nothing starts.
    group(std::nullopt, sf::seconds(1.f));
    EXPECT_EQ(source(staticId).getStatus(), AbstractAudioSource::Stopped);
    EXPECT_EQ(source(streamId).getStatus(), AbstractAudioSource::Stopped);

    group(AbstractAudioSource::Paused, sf::seconds(0.5f));
    // Now the first source plays and the second is paused. The next call gives just a time, and
    // the stream must follow the first into playing at 3 s.
    source(staticId).play();
    group(std::nullopt, sf::seconds(3.f));
    EXPECT_EQ(source(streamId).getStatus(), AbstractAudioSource::Playing);
    expectInStep(toSamples(sf::seconds(3.f)), toSamples(sf::seconds(4.f)));
}

TEST_F(SynchronizedPlaybackTest, GroupStopStopsAndRewindsEverySource) {
    group(AbstractAudioSource::Playing, sf::seconds(1.f));
    // The time of 2 s has no effect together with a stop: the position afterwards is zero.
    group(AbstractAudioSource::Stopped, sf::seconds(2.f));
    EXPECT_EQ(source(staticId).getStatus(), AbstractAudioSource::Stopped);
    EXPECT_EQ(source(streamId).getStatus(), AbstractAudioSource::Stopped);
    EXPECT_EQ(source(streamId).getPlaybackTime(), sf::Time::Zero);
}

TEST_F(SynchronizedPlaybackTest, KindsGetOneSynchronizerEachAndUnknownIdsNone) {
    ASSERT_TRUE(audiotest::writeSoundFile(game.folder / "late.wav", 4.0));
    const int asyncId = player.addStaticSource("late.wav", true);
    ASSERT_NE(asyncId, 0);
    // The static and the streamed source share one synchronizer, and the background-loaded one
    // needs another, which makes two.
    EXPECT_EQ(player.makeSynchronizer({staticId, asyncId, streamId}).getSynchronizerCount(), 2u);
    // Naming a source twice adds no further synchronizer.
    EXPECT_EQ(player.makeSynchronizer({staticId, streamId, staticId}).getSynchronizerCount(), 1u);
    // Ids the player does not know are skipped, so the group is empty instead of failing.
    EXPECT_EQ(player.makeSynchronizer({0, 99}).getSynchronizerCount(), 0u);
    EXPECT_EQ(player.makeSynchronizer({}).getSynchronizerCount(), 0u);

    // The asynchronously loaded source takes part before any tick attached its buffer.
    group(AbstractAudioSource::Playing, sf::seconds(1.f), {asyncId, staticId});
    // The cast holds because this source was added with loading in the background.
    auto& async = static_cast<qor::sfx::AsyncAudioSource&>(source(asyncId));
    EXPECT_TRUE(async.isLoaded());
    EXPECT_EQ(async.getStatus(), AbstractAudioSource::Playing);
    EXPECT_GE(async.getPlaybackTime(), sf::seconds(1.f));
}

TEST_F(SynchronizedPlaybackTest, FailedAsyncLoadStaysOutOfTheGroup) {
    game.writeFile("broken.wav", "no sound");
    const int broken = player.addStaticSource("broken.wav", true);
    // The broken file still gets an id, because its load fails later, in the background.
    ASSERT_NE(broken, 0);
    // The group start must cope with a source that has no buffer, leaving it stopped.
    group(AbstractAudioSource::Playing, sf::seconds(1.f), {broken});
    EXPECT_EQ(source(broken).getStatus(), AbstractAudioSource::Stopped);
}

namespace {

// A sound whose group start never gets ready.
class StuckSound : public qor::sfx::Sound {
public:
    // Reports not ready for good, so a wait on this sound can end just by running out of time.
    bool isSynchronizedPlaybackReady() const override { return false; }
};

}  // namespace

TEST(SynchronizedSourceTest, ReadyWaitEndsAtItsBoundWithAWarning) {
    testsupport::LogCapture log{{"AudioSynchronizer"}, testsupport::LogCapture::LoggersLevel};
    // Declared before the sounds, which use the buffer without owning it and so must be destroyed
    // first.
    const std::unique_ptr<sf::SoundBuffer> buffer = audiotest::makeBuffer(2.0);
    qor::sfx::Sound healthy;
    StuckSound stuck;
    healthy.setBuffer(*buffer);
    stuck.setBuffer(*buffer);
    std::vector<SynchronizedSource*> sources{&healthy, &stuck};
    // The wait for readiness is limited to 30 ms here. When it runs out, both sounds are started
    // all the same, and the warning counts those that were not ready.
    SynchronizedSource::synchronize(sf::SoundSource::Playing, sf::seconds(1.f), sources,
                                    sf::milliseconds(30));
    EXPECT_EQ(healthy.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(stuck.getStatus(), sf::SoundSource::Playing);
    EXPECT_NE(log.take().find("1 of 2 sources not ready"), std::string::npos);
}

namespace {

// Writes down the calls it receives in order. A seek is noted as its milliseconds, so 250 ms
// appears as "250".
struct Recorded : qor::sfx::NullAudioSource {
    std::vector<std::string> calls;
    void play() override { calls.push_back("play"); }
    void pause() override { calls.push_back("pause"); }
    void stop() override { calls.push_back("stop"); }
    void setPlaybackTime(sf::Time time) override { calls.push_back(std::to_string(time.asMilliseconds())); }
};

}  // namespace

TEST(DefaultAudioSynchronizerTest, ChangesSourcesOneAfterTheOther) {
    struct Case {
        std::optional<AbstractAudioSource::Status> status;
        std::optional<sf::Time> time;
        std::vector<std::string> calls;
    };
    // A given time is applied before the status, so a pause at 5 ms must arrive as "5" and then
    // "pause". With neither given, the sources are not touched.
    const Case cases[] = {
        {std::nullopt, sf::milliseconds(250), {"250"}},
        {AbstractAudioSource::Paused, sf::milliseconds(5), {"5", "pause"}},
        {AbstractAudioSource::Playing, std::nullopt, {"play"}},
        {AbstractAudioSource::Stopped, std::nullopt, {"stop"}},
        {std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // New recorders for each case, so calls do not pile up from one to the next.
        Recorded first;
        Recorded second;
        qor::sfx::sync::DefaultAudioSynchronizer synchronizer;
        synchronizer.addSource(first);
        synchronizer.addSource(second);
        // An empty optional means the setter is not called at all, which differs from setting a
        // default value.
        if (c.status) synchronizer.setStatus(*c.status);
        if (c.time) synchronizer.setTime(*c.time);
        synchronizer.synchronize();
        EXPECT_EQ(first.calls, c.calls);
        EXPECT_EQ(second.calls, c.calls);
    }
}
