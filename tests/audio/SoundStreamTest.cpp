/*
 * Checks seeking, looping and stopping on streamed sources that really play. Because playback goes
 * on by itself while the test runs, positions are checked against bounds or with a tolerance, and
 * the end of a sound is waited for by polling.
 */
#include <gtest/gtest.h>

#include <SFML/System/Sleep.hpp>
#include <limits>

#include "audio/StreamingAudioSource.h"
#include "audio/support/AudioFiles.h"

using qor::sfx::AbstractAudioSource;
using qor::sfx::StreamingAudioSource;

namespace {

// Waits (bounded) until the source reports the status.
bool reaches(const AbstractAudioSource& source, AbstractAudioSource::Status status) {
    // At most 300 waits of 10 ms, so a status that never comes fails after about 3 s.
    for (int i = 0; i < 300 && source.getStatus() != status; ++i) sf::sleep(sf::milliseconds(10));
    return source.getStatus() == status;
}

}  // namespace

TEST(SoundStreamTest, SeekRestartsInTheFormerState) {
    StreamingAudioSource source(audiotest::soundBytes(3.0));
    ASSERT_TRUE(source.isValid());
    // A seek keeps the state the source was in: a stopped source stays stopped, and a paused one
    // stays paused below.
    source.setPlaybackTime(sf::seconds(1));
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Stopped);

    source.play();
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Playing);
    source.pause();
    source.setPlaybackTime(sf::seconds(2));
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Paused);
    // A paused source does not move, so the tolerance can be small.
    EXPECT_NEAR(source.getPlaybackTime().asSeconds(), 2.0, 0.001);

    source.play();
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Playing);
    // Playback resumes from the position set during the pause, not from the start.
    EXPECT_GE(source.getPlaybackTime(), sf::seconds(2));
    source.stop();
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Stopped);
    EXPECT_EQ(source.getPlaybackTime(), sf::Time::Zero);
}

TEST(SoundStreamTest, EndsUnlessLooping) {
    StreamingAudioSource once(audiotest::soundBytes(0.2));
    StreamingAudioSource looping(audiotest::soundBytes(0.2));
    // An end of zero stands for the end of the sound, so this loops over the whole 0.2 s.
    looping.setLoop({true, sf::Time::Zero, sf::Time::Zero});
    once.play();
    looping.play();
    EXPECT_TRUE(reaches(once, AbstractAudioSource::Stopped));
    // Waits longer than one full round of 0.2 s after the other source has ended, so the looping
    // one must have started over.
    sf::sleep(sf::milliseconds(300));
    EXPECT_EQ(looping.getStatus(), AbstractAudioSource::Playing);
}

TEST(SoundStreamTest, BadSeekTimesNeitherWrapNorFail) {
    StreamingAudioSource source(audiotest::soundBytes(0.5));
    source.play();
    // A time before the start must land near the start, not wrap around to a huge sample position.
    source.setPlaybackTime(sf::seconds(-5));
    EXPECT_GE(source.getPlaybackTime(), sf::Time::Zero);
    EXPECT_LT(source.getPlaybackTime(), sf::seconds(0.5f));
    // The largest time would overflow when converted to samples. The test asks just for a position
    // that is not negative.
    source.setPlaybackTime(sf::microseconds(std::numeric_limits<sf::Int64>::max()));
    EXPECT_GE(source.getPlaybackTime(), sf::Time::Zero);
}
