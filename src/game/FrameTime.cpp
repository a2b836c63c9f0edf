/*
 * Converts a frame rate, given or configured, into the duration of one frame: 60 gives 16666
 * microseconds.
 */
#include "game/FrameTime.h"

#include <cstdint>

namespace qor {
namespace {

using FloatKey = cfg::PrimitiveType<cfg::detail::FloatKey, false>;

}  // namespace

sf::Time frameTimeForRate(double framesPerSecond) {
    const float rate = static_cast<float>(framesPerSecond);
    // Written as a negation so that NaN, which fails every comparison, also gives zero.
    if (!(rate > 0.0F)) return sf::Time::Zero;
    constexpr double longest = static_cast<double>(int64_t{1} << 62);
    const double micros = 1'000'000.0 / static_cast<double>(rate);
    // Checked before the cast, since converting an out-of-range double to an integer is undefined.
    if (micros >= longest) return sf::microseconds(int64_t{1} << 62);
    return sf::microseconds(static_cast<int64_t>(micros));
}

sf::Time configuredFrameTime(const cfg::Config& config) {
    static const FloatKey framerate{"qor.game.framerate"};
    return frameTimeForRate(config.getCachedValue(framerate));
}

}  // namespace qor
