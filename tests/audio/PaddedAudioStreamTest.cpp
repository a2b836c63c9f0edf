/*
 * Checks the streamed source and the silent padding that lets a loop end after the sound itself
 * does. Most stream tests call onGetData and onSeek directly, without playback, and count the
 * samples that come out, so their results are exact. The loop tests go through setLoop, which
 * turns a loop end beyond the sound into padding on the stream. The SoundFunction tests pull
 * generated chunks in the same way and compare single samples with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "audio/SoundFunction.h"
#include "audio/StreamingAudioSource.h"
#include "audio/support/AudioFiles.h"

using qor::sfx::AbstractAudioSource;
using qor::sfx::PaddedAudioStream;
using qor::sfx::StreamingAudioSource;

namespace {

// Both counts are in samples, not frames, so a stereo frame adds two.
struct Pulled {
    std::size_t data = 0;
    std::size_t padding = 0;
};

// Pulls chunks until the stream reports its end, sorting samples into data and padding.
Pulled pullToEnd(PaddedAudioStream& stream) {
    Pulled pulled;
    // The bound turns a stream that never ends into a test failure instead of a hang.
    for (int guard = 0; guard < 1000; ++guard) {
        // Reset before each pull, so a call that delivers nothing adds zero and does not count the
        // previous chunk again.
        sf::SoundStream::Chunk chunk{nullptr, 0};
        const bool more = stream.onGetData(chunk);
        (chunk.samples == PaddedAudioStream::getPaddingBuffer() ? pulled.padding : pulled.data) +=
            chunk.sampleCount;
        // The chunk is counted before this check, because the call that reports the end may still
        // deliver samples.
        if (!more) return pulled;
    }
    ADD_FAILURE() << "the stream never ended";
    return pulled;
}

}  // namespace

// One source runs through the cases in order, so a case also sees what the one before it left
// behind. The third row depends on this: its padding and loop points are those of the second.
TEST(StreamingAudioSourceTest, LoopTable) {
    struct Case {
        AbstractAudioSource::Loop given;
        // What getLoop reports afterwards; the three times below are what reached the stream.
        AbstractAudioSource::Loop stored;
        sf::Time padding;
        sf::Time loopStart;
        sf::Time loopLength;
    };
    const auto ms = sf::milliseconds;
    // The sound lasts 1,000 ms. An end of 1,500 gives 1,500 - 1,000 = 500 ms of padding, and the
    // stream's own loop covers just the data, 1,000 - 250 = 750 ms. An end of zero or below means
    // the end of the sound, so -5 is stored as 1,000 and needs no padding.
    const Case cases[] = {
        {{true, ms(0), ms(0)}, {true, ms(0), ms(1000)}, ms(0), ms(0), ms(1000)},
        {{true, ms(250), ms(1500)}, {true, ms(250), ms(1500)}, ms(500), ms(250), ms(750)},
        // Switching the loop off keeps the padding and the loop points.
        {{false, ms(100), ms(3000)}, {false, ms(100), ms(3000)}, ms(500), ms(250), ms(750)},
        {{true, ms(500), ms(-5)}, {true, ms(500), ms(1000)}, ms(0), ms(500), ms(500)},
    };
    StreamingAudioSource source(audiotest::soundBytes(1.0));
    ASSERT_TRUE(source.isValid());
    for (const Case& c : cases) {
        source.setLoop(c.given);
        const AbstractAudioSource::Loop loop = source.getLoop();
        EXPECT_EQ(loop.active, c.stored.active);
        EXPECT_EQ(loop.start, c.stored.start);
        EXPECT_EQ(loop.end, c.stored.end);
        EXPECT_EQ(source.getStream().getPaddingLength(), c.padding);
        EXPECT_EQ(source.getStream().getLoopPoints().offset, c.loopStart);
        EXPECT_EQ(source.getStream().getLoopPoints().length, c.loopLength);
        // Padding does not count towards the length of the sound.
        EXPECT_EQ(source.getLength(), ms(1000));
    }
}

// Bad input does not throw from the constructor; it shows in isValid, both for no bytes and for
// bytes in no known format.
TEST(StreamingAudioSourceTest, RefusesBytesThatAreNoSound) {
    EXPECT_FALSE(StreamingAudioSource({}).isValid());
    EXPECT_FALSE(StreamingAudioSource(std::vector<char>{'n', 'o', 'p', 'e'}).isValid());
}

TEST(PaddedAudioStreamTest, DataThenPaddingThenEnd) {
    StreamingAudioSource source(audiotest::soundBytes(1.0));
    PaddedAudioStream& stream = source.getStream();
    stream.setPaddingLength(sf::milliseconds(500));
    const Pulled pulled = pullToEnd(stream);
    EXPECT_EQ(pulled.data, 44100u);
    // 500 ms at 44,100 mono samples a second is 22,050 samples of silence.
    EXPECT_EQ(pulled.padding, 22050u);
    // Reaching the end also clears the padding state, so a later start does not begin in silence.
    EXPECT_FALSE(stream.isInPadding());
}

TEST(PaddedAudioStreamTest, PartialFrameEndsThePadding) {
    StreamingAudioSource source(audiotest::soundBytes(0.25, 2));
    PaddedAudioStream& stream = source.getStream();
    struct Case {
        sf::Time padding;
        // Three samples hold one whole stereo frame, so two are delivered and the third is
        // dropped. One sample holds no frame and gives nothing.
        std::size_t expected;
    };
    // 88,200 samples a second: 11 us is one sample (no whole frame), 34 us three.
    for (const Case& c : {Case{sf::microseconds(11), 0}, Case{sf::microseconds(34), 2}}) {
        // The case before has pulled the stream to its end, so it must be rewound to deliver the
        // data again.
        stream.onSeek(sf::Time::Zero);
        stream.setPaddingLength(c.padding);
        const Pulled pulled = pullToEnd(stream);
        EXPECT_EQ(pulled.data, 22050u);  // 11,025 stereo frames
        EXPECT_EQ(pulled.padding, c.expected);
        EXPECT_FALSE(stream.isInPadding());
    }
}

TEST(PaddedAudioStreamTest, SeekIntoThePaddingDeliversTheRest) {
    StreamingAudioSource source(audiotest::soundBytes(1.0));
    PaddedAudioStream& stream = source.getStream();
    stream.setPaddingLength(sf::milliseconds(500));
    // The sound ends at 1,000 ms, so this lands 250 ms into the padding. The remaining 250 ms are
    // 11,025 samples, and no data comes before them.
    stream.onSeek(sf::milliseconds(1250));
    const Pulled pulled = pullToEnd(stream);
    EXPECT_EQ(pulled.data, 0u);
    EXPECT_EQ(pulled.padding, 11025u);
}

TEST(PaddedAudioStreamTest, SeekIntoTheDataLeavesThePadding) {
    StreamingAudioSource source(audiotest::soundBytes(1.0));
    PaddedAudioStream& stream = source.getStream();
    // Long enough that the padding is still running after the two pulls below.
    stream.setPaddingLength(sf::seconds(2));
    sf::SoundStream::Chunk chunk{nullptr, 0};
    ASSERT_TRUE(stream.onGetData(chunk));
    ASSERT_TRUE(stream.onGetData(chunk));
    ASSERT_TRUE(stream.isInPadding());
    // Seeking back into the data must also forget the padding already delivered. Half a second of
    // data follows, 22,050 samples, and then the full 2 s of padding, 88,200 samples.
    stream.onSeek(sf::milliseconds(500));
    EXPECT_FALSE(stream.isInPadding());
    const Pulled pulled = pullToEnd(stream);
    EXPECT_EQ(pulled.data, 22050u);
    EXPECT_EQ(pulled.padding, 88200u);
}

TEST(PaddedAudioStreamTest, SampleArithmetic) {
    StreamingAudioSource source(audiotest::soundBytes(0.1, 2));
    PaddedAudioStream& stream = source.getStream();
    // Samples are counted across channels: 44,100 frames of two channels make 88,200 a second.
    EXPECT_EQ(stream.timeToSamples(sf::seconds(1)), 88200);
    EXPECT_EQ(stream.samplesToTime(88200), sf::seconds(1));
    // Multiplying the largest time by the sample rate would overflow 64 bits and could turn
    // negative, so the result must stay positive.
    EXPECT_GT(stream.timeToSamples(sf::microseconds(std::numeric_limits<sf::Int64>::max())), 0);
    // A negative padding is stored as zero.
    stream.setPaddingLength(sf::seconds(-3));
    EXPECT_EQ(stream.getPaddingLength(), sf::Time::Zero);
    // A stream that was never opened has no sample rate or channel count, so conversions give zero
    // instead of dividing by zero.
    PaddedAudioStream unopened;
    EXPECT_EQ(unopened.samplesToTime(1000), sf::Time::Zero);
    EXPECT_EQ(unopened.timeToSamples(sf::seconds(1)), 0);
}

TEST(SoundFunctionTest, SineAt441Hz) {
    auto sine = qor::sfx::SoundFunctionFactory::sine(441, 1.0);
    // 1 / 441 s is 2,267.57 us, cut to whole microseconds.
    EXPECT_EQ(sine->getPeriod(), sf::microseconds(2267));
    // A chunk of 4,096 samples at 44,100 Hz lasts 92,879.8 us, again cut.
    EXPECT_EQ(sine->getChunkDuration(), sf::microseconds(92879));
    EXPECT_EQ(sine->getChannelCount(), 1u);
    sf::SoundStream::Chunk chunk{nullptr, 0};
    ASSERT_TRUE(sine->onGetData(chunk));
    // The count is asserted first because the lines below index into the chunk.
    ASSERT_EQ(chunk.sampleCount, 4096u);
    EXPECT_EQ(chunk.samples[0], 0);
    EXPECT_NEAR(chunk.samples[25], 32767, 2);  // a quarter period: 100 samples per period
    EXPECT_NEAR(chunk.samples[75], -32767, 2);
    // The next chunk starts 92,879 us in, which is 2,199 us into a period.
    ASSERT_TRUE(sine->onGetData(chunk));
    // Forty periods of 2,267 us take 90,680 us, and 92,879 - 90,680 = 2,199. The wave must carry
    // on from there and not restart with the chunk.
    EXPECT_NEAR(chunk.samples[0], std::sin(2 * M_PI * 441 * 0.002199) * 32767, 2);
}

TEST(SoundFunctionTest, StereoFunctionsFillTheirChannels) {
    // Each channel has its own function. Eight frames of two channels give the 16 interleaved
    // samples expected below, left first.
    qor::sfx::SoundFunction function([](double) { return 0.5; }, [](double) { return -2.0; }, sf::Time::Zero,
                                     8, 8000);
    sf::SoundStream::Chunk chunk{nullptr, 0};
    ASSERT_TRUE(function.onGetData(chunk));
    ASSERT_EQ(chunk.sampleCount, 16u);
    // 0.5 * 32,767 is 16,383.5, and the fraction is cut off.
    EXPECT_EQ(chunk.samples[0], 16383);
    EXPECT_EQ(chunk.samples[1], -32767);  // out-of-range values are clamped
}

TEST(StreamingAudioSourceTest, PlayingSeekIntoThePaddingReadsBackTheTime) {
    StreamingAudioSource source(audiotest::soundBytes(1.0));
    source.setLoop({true, sf::milliseconds(250), sf::milliseconds(1500)});
    source.play();
    // The padding runs from 1,000 to 1,500 ms, so this seek lands inside it during playback. The
    // time read back must include the part spent in padding, and the source must go on playing.
    source.setPlaybackTime(sf::milliseconds(1250));
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Playing);
    EXPECT_NEAR(source.getPlaybackTime().asSeconds(), 1.25, 0.05);
    source.pause();
    EXPECT_EQ(source.getStatus(), AbstractAudioSource::Paused);
    // Stopping inside the padding rewinds to zero and leaves the padding state too.
    source.stop();
    EXPECT_EQ(source.getPlaybackTime(), sf::Time::Zero);
    EXPECT_FALSE(source.getStream().isInPadding());
}
