/*
 * Checks which filter values a source accepts and what it reports as being in force. Filters are
 * set on a static source and read back through getFilter, so the tests see the result after the
 * audio library has taken it. Low-pass is type 1, and the other types tried here end up as no
 * filter with full gains. One test sets gains on a LowPassFilter directly to show that a rejected
 * value leaves the former one in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/LowPassFilter.h"
#include "audio/StaticAudioSource.h"
#include "audio/support/AudioFiles.h"

using Filter = qor::sfx::AbstractAudioSource::Filter;

namespace {

std::shared_ptr<qor::sfx::SoundResource> resource() {
    return std::make_shared<qor::sfx::SoundResource>("tone.wav", audiotest::makeBuffer(1.0));
}

void expectFilter(const Filter& actual, const Filter& expected) {
    EXPECT_EQ(actual.type, expected.type);
    EXPECT_FLOAT_EQ(actual.gain, expected.gain);
    EXPECT_FLOAT_EQ(actual.gainLF, expected.gainLF);
    EXPECT_FLOAT_EQ(actual.gainHF, expected.gainHF);
}

}  // namespace

TEST(SoundFilterTest, SetFilterReadsBackWhatIsInForce) {
    struct Case {
        Filter given;
        // What getFilter must report afterwards, which differs from the input for ignored gains
        // and unknown types.
        Filter expected;
    };
    const Case cases[] = {
        {{1, 0.5f, 0.3f, 0.25f}, {1, 0.5f, 1.f, 0.25f}},  // gainLF is never reported back
        {{1, 0.f, 1.f, 1.f}, {1, 0.f, 1.f, 1.f}},        {{0, 0.5f, 0.5f, 0.5f}, {0, 1.f, 1.f, 1.f}},
        {{2, 0.5f, 0.5f, 0.5f}, {0, 1.f, 1.f, 1.f}},  // unknown types mean no filter
        {{-1, 0.5f, 0.5f, 0.5f}, {0, 1.f, 1.f, 1.f}},
    };
    qor::sfx::StaticAudioSource source(resource());
    // Before any call the source reports no filter and full gains.
    expectFilter(source.getFilter(), {0, 1.f, 1.f, 1.f});
    for (const Case& c : cases) {
        // Starts each case from a low-pass filter with unusual gains, so a value left over from
        // before would show as 0.1.
        source.setFilter({1, 0.1f, 0.1f, 0.1f});
        source.setFilter(c.given);
        expectFilter(source.getFilter(), c.expected);
    }
}

TEST(SoundFilterTest, OneFilterObjectAfterTwoSets) {
    qor::sfx::StaticAudioSource source(resource());
    // The filter is replaced and later removed on a source that is already playing, which must not
    // interrupt it.
    source.play();
    source.setFilter({1, 0.5f, 1.f, 0.5f});
    source.setFilter({1, 0.25f, 1.f, 0.75f});
    expectFilter(source.getFilter(), {1, 0.25f, 1.f, 0.75f});
    // alGetError returns the recorded error and clears it, so the later check covers just the
    // calls after this one.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    source.setFilter({0, 1.f, 1.f, 1.f});
    EXPECT_EQ(source.getStatus(), qor::sfx::AbstractAudioSource::Playing);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST(SoundFilterTest, BadGainsKeepTheValueInForce) {
    // Holding a sound source keeps the audio device open while the bare filter below is used.
    qor::sfx::StaticAudioSource keepDevice(resource());
    qor::sfx::LowPassFilter filter;
    // The two gains differ, so a setter that wrote to the wrong one would be noticed.
    filter.setGain(0.5f);
    filter.setHighFrequencyGain(0.25f);
    // The values lie above 1, below 0 or are not finite. NaN compares false with both limits, so a
    // test for "below 0 or above 1" alone would let it through.
    for (float bad : {1.5f, 4.f, -0.1f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        filter.setGain(bad);
        filter.setHighFrequencyGain(bad);
        EXPECT_FLOAT_EQ(filter.getGain(), 0.5f) << bad;
        EXPECT_FLOAT_EQ(filter.getHighFrequencyGain(), 0.25f) << bad;
    }
    // A new low-pass filter with bad gains starts from full gain.
    keepDevice.setFilter({1, 2.f, 1.f, std::numeric_limits<float>::quiet_NaN()});
    // There is no former low-pass gain to fall back on, so 2 and NaN both give way to 1.
    expectFilter(keepDevice.getFilter(), {1, 1.f, 1.f, 1.f});
}
