/*
 * Checks how sound resources and the sources built on them behave while a load is pending, after
 * it succeeds and after it fails. Most cases hold a loader back behind a gate, send requests to an
 * AsyncAudioSource, open the gate and then call onTick, which attaches the buffer and carries the
 * requests over. Other cases use a resource built from a finished buffer, so no load is involved.
 * The last test covers the shared null source, which accepts calls and keeps answering neutral
 * values.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "audio/AsyncAudioSource.h"
#include "audio/NullAudioSource.h"
#include "audio/StaticAudioSource.h"
#include "audio/support/AudioFiles.h"
#include "foundation/Error.h"

using qor::sfx::AbstractAudioSource;
using qor::sfx::AsyncAudioSource;
using qor::sfx::SoundResource;
using qor::sfx::StaticAudioSource;

namespace {

// A resource whose loader waits until the test lets it finish, with or without a buffer.
struct GatedResource {
    // The loader captures this and blocks on the gate, so the resource stays in its loading state
    // until finish. With succeeds false it returns null, which the resource counts as a failed
    // load.
    explicit GatedResource(bool succeeds)
        : resource(std::make_shared<SoundResource>("gated.wav", [this, succeeds] {
              // A promise gives out its future once; a second get_future would throw, so this
              // loader can run a single time.
              gate.get_future().wait();
              return succeeds ? audiotest::makeBuffer(3.0) : nullptr;
          })) {}
    // Opens the gate for tests that never did so and waits for the loader, which still uses the
    // members of this object.
    ~GatedResource() { finish(); }

    void finish() {
        // Setting a promise twice throws std::future_error. The flag lets a test call finish and
        // the destructor call it again.
        if (!released) gate.set_value();
        released = true;
        // Waiting here means the outcome is settled when finish returns, so tests can check it on
        // the next line.
        resource->await();
    }

    // Declared before the resource, because the loader may reach for the gate as soon as the
    // resource is constructed.
    std::promise<void> gate;
    bool released = false;
    std::shared_ptr<SoundResource> resource;
};

// Takes the constructor with a finished buffer, so the resource is valid at once and has no loader
// to wait for.
std::shared_ptr<SoundResource> readyResource(double seconds = 3.0) {
    return std::make_shared<SoundResource>("ready.wav", audiotest::makeBuffer(seconds));
}

}  // namespace

TEST(SoundResourceTest, ReadyAndFailedFromConstruction) {
    auto ready = readyResource(1.0);
    EXPECT_TRUE(ready->isValid());
    EXPECT_FALSE(ready->isFailed());
    // One second of mono sound is 44,100 samples of two bytes, or 88,200 bytes.
    EXPECT_EQ(ready->getMemoryUsage(), 44100u * 2);

    // A null buffer means failed from the start: await returns false without a load, and getBuffer
    // throws.
    SoundResource failed("missing.wav", std::unique_ptr<sf::SoundBuffer>());
    EXPECT_FALSE(failed.isValid());
    EXPECT_TRUE(failed.isFailed());
    EXPECT_FALSE(failed.await());
    EXPECT_THROW(failed.getBuffer(), Error);
}

// Loading is a third state, neither valid nor failed. Until it ends, getBuffer throws instead of
// waiting.
TEST(SoundResourceTest, LoadingResourceHasNoMemoryUsageUntilDone) {
    GatedResource gated(true);
    EXPECT_FALSE(gated.resource->isValid());
    EXPECT_FALSE(gated.resource->isFailed());
    EXPECT_EQ(gated.resource->getMemoryUsage(), 0u);
    EXPECT_THROW(gated.resource->getBuffer(), Error);
    gated.finish();
    EXPECT_TRUE(gated.resource->isValid());
    EXPECT_EQ(gated.resource->getBuffer().getDuration(), sf::seconds(3));
}

TEST(SoundResourceTest, ThrowingLoaderCountsAsFailed) {
    // The return type is spelled out because a body that just throws would be deduced as void. The
    // exception must not leave await, which reports it as false.
    SoundResource resource("bad.wav", []() -> std::unique_ptr<sf::SoundBuffer> { throw Error("broken"); });
    EXPECT_FALSE(resource.await());
    EXPECT_TRUE(resource.isFailed());
}

TEST(AsyncAudioSourceTest, RequestsBeforeLoadAreAppliedWhenAttached) {
    GatedResource gated(true);
    AsyncAudioSource source(gated.resource, true);
    // True asks for more ticks, as the load is still pending. Once the load has ended, onTick
    // returns false.
    EXPECT_TRUE(source.onTick());
    source.play();
    // The requests are remembered together: pause replaces the earlier play, while the seek to 2 s
    // survives both.
    source.setPlaybackTime(sf::seconds(2));
    source.pause();
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Paused);
    EXPECT_EQ(source.getPlaybackTime(), sf::seconds(2));
    // The second constructor argument is true here, so the length is zero during the load instead
    // of blocking the caller.
    EXPECT_EQ(source.getLength(), sf::Time::Zero);

    gated.finish();
    // This tick attaches the buffer and passes the paused state and the 2 s position to the
    // library's sound, which is checked directly below.
    EXPECT_FALSE(source.onTick());
    ASSERT_TRUE(source.isLoaded());
    EXPECT_EQ(source.getSource().getStatus(), sf::SoundSource::Paused);
    EXPECT_NEAR(source.getPlaybackTime().asSeconds(), 2.0, 0.01);
    EXPECT_EQ(source.getLength(), sf::seconds(3));
}

TEST(AsyncAudioSourceTest, WithoutAsyncLengthWaitsForTheLoad) {
    GatedResource gated(true);
    AsyncAudioSource source(gated.resource, false);
    // getLength blocks the test thread here, so another thread has to open the gate.
    std::thread releaser([&] { gated.gate.set_value(); });
    // The gate is set without finish, so the flag is raised by hand to stop the destructor from
    // setting it again.
    gated.released = true;
    EXPECT_EQ(source.getLength(), sf::seconds(3));
    // With no loop set, the loop end is the full length of the sound.
    EXPECT_EQ(source.getLoop().end, sf::seconds(3));
    // A std::thread that is still joinable when destroyed terminates the program.
    releaser.join();
}

TEST(AsyncAudioSourceTest, FailedLoadStaysStoppedWhateverIsAsked) {
    GatedResource gated(false);
    AsyncAudioSource source(gated.resource, true);
    source.play();
    gated.finish();
    // The tick finds the failed load, drops the pending play and asks for no more ticks.
    EXPECT_FALSE(source.onTick());
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Stopped);
    // Play or pause after the failure change nothing.
    source.play();
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Stopped);
    source.pause();
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Stopped);
    EXPECT_EQ(source.getLength(), sf::Time::Zero);
}

TEST(AsyncAudioSourceTest, SettingsBeforeLoadStayInForce) {
    GatedResource gated(true);
    AsyncAudioSource source(gated.resource, true);
    source.setVolume(0.25f);
    source.setPitch(1.5f);
    source.setLoop({true, sf::seconds(1), sf::seconds(2)});
    source.play();
    gated.finish();
    // The settings were made before a buffer existed; attaching it here must not reset them.
    source.onTick();
    EXPECT_FLOAT_EQ(source.getVolume(), 0.25f);
    EXPECT_FLOAT_EQ(source.getPitch(), 1.5f);
    EXPECT_TRUE(source.getLoop().active);
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Playing);
}

TEST(StaticAudioSourceTest, VolumeCrossesToTheLibraryScale) {
    GatedResource gated(true);
    gated.finish();
    StaticAudioSource staticSource(readyResource());
    AsyncAudioSource asyncSource(gated.resource, true);
    // Both kinds are driven through their common base. Our volume runs from 0 to 1 and the
    // library's from 0 to 100, so 0.5 must arrive as 50 and read back as 0.5.
    for (qor::sfx::AbstractSFMLAudioSource* source :
         std::initializer_list<qor::sfx::AbstractSFMLAudioSource*>{&staticSource, &asyncSource}) {
        source->setVolume(0.5f);
        EXPECT_FLOAT_EQ(source->getSource().getVolume(), 50.f);
        EXPECT_FLOAT_EQ(source->getVolume(), 0.5f);
    }
}

TEST(StaticAudioSourceTest, LoopPointsAreIgnored) {
    StaticAudioSource source(readyResource(3.0));
    source.setLoop({true, sf::seconds(1), sf::seconds(2)});
    // The loop was given as 1 s to 2 s, but a static source reports the whole sound, 0 s to 3 s,
    // and keeps just the active flag.
    const AbstractAudioSource::Loop loop = source.getLoop();
    EXPECT_TRUE(loop.active);
    EXPECT_EQ(loop.start, sf::Time::Zero);
    EXPECT_EQ(loop.end, sf::seconds(3));
}

TEST(StaticAudioSourceTest, SharedBufferOutlivesOneSource) {
    auto resource = readyResource();
    auto first = std::make_unique<StaticAudioSource>(resource);
    StaticAudioSource second(resource);
    first->play();
    second.play();
    // Destroying one playing source must not stop the other or take away the buffer they share.
    first.reset();
    EXPECT_EQ(second.getStatus(), AbstractAudioSource::Playing);
    second.setPlaybackTime(sf::seconds(1));
    // The tolerance is wide because the sound keeps playing between the seek and the reading.
    EXPECT_NEAR(second.getPlaybackTime().asSeconds(), 1.0, 0.05);
    second.stop();
    EXPECT_EQ(second.getStatus(), AbstractAudioSource::Stopped);
    EXPECT_EQ(second.getPlaybackTime(), sf::Time::Zero);
}

TEST(NullAudioSourceTest, AnswersNeutralValues) {
    auto& source = qor::sfx::NullAudioSource::getInstance();
    // The instance is shared by its callers, so a setting must leave no trace: the volume still
    // reads 0 and play leaves it stopped.
    source.setVolume(0.7f);
    source.play();
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Stopped);
    EXPECT_EQ(source.getVolume(), 0.f);
    EXPECT_EQ(source.getAttenuation(), 0.f);
    EXPECT_EQ(source.getPitch(), 1.f);
    EXPECT_EQ(source.getMinimumDistance(), 1.f);
    EXPECT_EQ(source.getLength(), sf::Time::Zero);
    EXPECT_FALSE(source.getLoop().active);
    EXPECT_EQ(source.getFilter().type, 0);
    EXPECT_FALSE(source.onTick());
    EXPECT_EQ(&source, &qor::sfx::NullAudioSource::getInstance());
}
