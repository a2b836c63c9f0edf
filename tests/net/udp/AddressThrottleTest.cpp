#include <gtest/gtest.h>

#include <SFML/Network/IpAddress.hpp>
#include <cstddef>
#include <cstdint>

#include "foundation/FakeTimeSource.h"
#include "net/udp/AddressThrottle.h"

namespace qor::net {
namespace {

const sf::Time Minute = sf::seconds(60);
constexpr std::size_t Budget = AddressThrottle::Budget;

sf::IpAddress nthAddress(std::uint32_t n) { return sf::IpAddress((127u << 24) | (10u << 16) | n); }

// However many addresses ask, only the budget is answered true within a minute, and the throttle
// remembers no more than those; the first question of the next minute carries the count of the
// ones held back.
TEST(AddressThrottleTest, ManyAddressesShareOneBudgetAndTheRestIsCounted) {
    FakeTimeSource clock;
    AddressThrottle throttle(Minute, clock);
    constexpr std::uint32_t Addresses = 15000;
    std::size_t due = 0;
    for (std::uint32_t i = 0; i < Addresses; ++i) {
        const AddressThrottle::Answer answer = throttle.ask(nthAddress(i));
        due += answer.due;
        EXPECT_EQ(answer.heldBack, 0u);
    }
    EXPECT_EQ(due, Budget);
    EXPECT_LE(throttle.rememberedAddresses(), Budget);

    clock.advance(Minute);
    const AddressThrottle::Answer next = throttle.ask(nthAddress(Addresses));
    EXPECT_TRUE(next.due);
    EXPECT_EQ(next.heldBack, Addresses - Budget);
    EXPECT_EQ(throttle.ask(nthAddress(Addresses + 1)).heldBack, 0u);
    EXPECT_LE(throttle.rememberedAddresses(), 2 * Budget);
}

// One address is answered true once a minute, counted from its own last true answer; its
// repeats within the minute are no held-back warnings.
TEST(AddressThrottleTest, OneAddressIsDueOnceAMinute) {
    FakeTimeSource clock;
    AddressThrottle throttle(Minute, clock);
    const sf::IpAddress address = nthAddress(1);
    clock.advance(sf::seconds(5));
    EXPECT_TRUE(throttle.ask(address).due);
    for (int second = 1; second < 60; ++second) {
        clock.advance(sf::seconds(1));
        EXPECT_FALSE(throttle.ask(address).due) << second;
    }
    clock.advance(sf::seconds(1));
    const AddressThrottle::Answer again = throttle.ask(address);
    EXPECT_TRUE(again.due);
    EXPECT_EQ(again.heldBack, 0u);
    EXPECT_EQ(throttle.rememberedAddresses(), 1u);
}

}  // namespace
}  // namespace qor::net
