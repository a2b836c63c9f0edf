#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "net/udp/EventQueue.h"

namespace qor::net {
namespace {

using Admission = EventQueue::Admission;

Event messageFrom(int clientID, std::size_t size = 0) {
    Event event = Event::messageOf(std::vector<char>(size, 'm'));
    event.clientID = clientID;
    return event;
}

Event connectOf(int clientID) {
    Event event = Event::connect();
    event.clientID = clientID;
    return event;
}

Event disconnectOf(int clientID) {
    Event event = Event::disconnect(Event::DisconnectType::Remote);
    event.clientID = clientID;
    return event;
}

// Senders that each stay within their own bound still fill the queue: past its count of
// events, messages of every sender are refused, a sender's other events still go in, and what
// was queued comes out whole and in order.
TEST(EventQueueTest, TheWholeQueueIsBoundedHoweverManySendersShareIt) {
    EventQueue queue;
    constexpr int Senders =
        static_cast<int>(EventQueue::MaxQueuedEvents / EventQueue::MaxUndeliveredMessages);
    for (int id = 0; id < Senders; ++id) {
        for (std::size_t i = 0; i < EventQueue::MaxUndeliveredMessages; ++i)
            ASSERT_EQ(queue.push(messageFrom(id), id), Admission::Queued) << id << " " << i;
    }
    EXPECT_FALSE(queue.admitsConnectionFrom(Senders));
    EXPECT_EQ(queue.push(messageFrom(Senders), Senders), Admission::OverQueueBound);
    EXPECT_EQ(queue.push(messageFrom(0), 0), Admission::OverConnectionBound);
    EXPECT_EQ(queue.push(connectOf(Senders), Senders), Admission::Queued);

    Event event;
    ASSERT_TRUE(queue.poll(event));
    EXPECT_EQ(event.clientID, 0);
    EXPECT_EQ(queue.push(messageFrom(Senders), Senders), Admission::OverQueueBound);
    ASSERT_TRUE(queue.poll(event));
    EXPECT_TRUE(queue.admitsConnectionFrom(Senders));
    EXPECT_EQ(queue.push(messageFrom(Senders), Senders), Admission::Queued);

    std::size_t taken = 2;
    int lastClient = 0;
    while (queue.poll(event)) {
        EXPECT_GE(event.clientID, lastClient);
        lastClient = event.clientID;
        ++taken;
    }
    EXPECT_EQ(taken, EventQueue::MaxQueuedEvents + 2);
    EXPECT_EQ(event.type, Event::Type::Message);
    EXPECT_EQ(event.clientID, Senders);
}

TEST(EventQueueTest, TheWholeQueueHoldsABoundedNumberOfBytes) {
    EventQueue queue;
    constexpr std::size_t Size = EventQueue::MaxUndeliveredBytes / 2;
    const std::size_t fitting = EventQueue::MaxQueuedBytes / Size;
    for (std::size_t i = 0; i < fitting; ++i)
        ASSERT_EQ(queue.push(messageFrom(static_cast<int>(i), Size), i), Admission::Queued) << i;
    EXPECT_FALSE(queue.admitsConnectionFrom(fitting));
    EXPECT_EQ(queue.push(messageFrom(-1, 1), fitting), Admission::OverQueueBound);
    EXPECT_EQ(queue.push(messageFrom(-1, 0), fitting), Admission::Queued);
    Event event;
    ASSERT_TRUE(queue.poll(event));
    EXPECT_EQ(event.message.size(), Size);
    EXPECT_EQ(queue.push(messageFrom(-1, Size), fitting), Admission::Queued);
    EXPECT_EQ(queue.push(messageFrom(-1, 1), fitting), Admission::OverQueueBound);
}

// New connections are not taken on once the queue has no room left for a message of the largest
// size: each client adds events, wanted or not.
TEST(EventQueueTest, NoConnectionIsTakenOnWhileTheBytesBoundIsFull) {
    EventQueue queue;
    constexpr std::size_t Fitting = EventQueue::MaxQueuedBytes / EventQueue::LargestMessage;
    for (std::size_t i = 0; i < Fitting; ++i) {
        EXPECT_TRUE(queue.admitsConnectionFrom(Fitting)) << i;
        ASSERT_EQ(queue.push(messageFrom(0, EventQueue::LargestMessage), i), Admission::Queued) << i;
    }
    EXPECT_FALSE(queue.admitsConnectionFrom(Fitting));
    EXPECT_EQ(queue.push(messageFrom(0, EventQueue::LargestMessage), Fitting), Admission::OverQueueBound);
    Event event;
    ASSERT_TRUE(queue.poll(event));
    EXPECT_TRUE(queue.admitsConnectionFrom(Fitting));
}

// Once ticks begin, a tick takes only the events queued when it began, in order; before the
// first tick every queued event is taken.
TEST(EventQueueTest, ATickTakesOnlyWhatWasQueuedWhenItBegan) {
    EventQueue queue;
    Event event;
    for (int id = 0; id < 2; ++id) queue.push(messageFrom(id), id);
    ASSERT_TRUE(queue.poll(event));
    queue.push(messageFrom(2), 2);
    queue.beginTick();
    for (int id = 3; id < 5; ++id) queue.push(messageFrom(id), id);
    std::vector<int> taken;
    while (queue.poll(event)) taken.push_back(event.clientID);
    EXPECT_EQ(taken, (std::vector<int>{1, 2}));
    queue.beginTick();
    queue.push(connectOf(5), 5);
    taken.clear();
    while (queue.poll(event)) taken.push_back(event.clientID);
    EXPECT_EQ(taken, (std::vector<int>{3, 4}));
    queue.beginTick();
    ASSERT_TRUE(queue.poll(event));
    EXPECT_EQ(event.type, Event::Type::Connect);
    EXPECT_FALSE(queue.poll(event));
}

// However many events are queued, one tick takes no more than its share; the rest follows in the
// next ticks, in order.
TEST(EventQueueTest, ATickTakesAtMostItsShareOfAFullQueue) {
    EventQueue queue;
    constexpr std::size_t Queued = EventQueue::MaxEventsPerTick * 2 + 3;
    for (std::size_t i = 0; i < Queued; ++i) queue.push(messageFrom(static_cast<int>(i)), i);
    std::vector<std::size_t> perTick;
    int next = 0;
    Event event;
    for (int tick = 0; tick < 4; ++tick) {
        queue.beginTick();
        std::size_t taken = 0;
        for (; queue.poll(event); ++taken) ASSERT_EQ(event.clientID, next++);
        perTick.push_back(taken);
    }
    EXPECT_EQ(perTick,
              (std::vector<std::size_t>{EventQueue::MaxEventsPerTick, EventQueue::MaxEventsPerTick, 3, 0}));
}

// Whichever connection (client ID) a sender's messages come through, they share one bound: a
// connection made after a refused message finds no room, and the sender is not to be taken on
// again until some of what it holds has been taken (one message when the bytes ran out; with its
// connect and disconnect events it also held more events than it may hold messages).
TEST(EventQueueTest, ASendersConnectionsShareItsBound) {
    struct Case {
        std::size_t size;
        std::size_t fitting;
    };
    for (const Case c : {Case{0, EventQueue::MaxUndeliveredMessages},
                         Case{60000, EventQueue::MaxUndeliveredBytes / 60000}}) {
        EventQueue queue;
        constexpr EventQueue::Sender Flooder = 7, Other = 8;
        ASSERT_EQ(queue.push(connectOf(0), Flooder), Admission::Queued);
        for (std::size_t i = 0; i < c.fitting; ++i)
            ASSERT_EQ(queue.push(messageFrom(0, c.size), Flooder), Admission::Queued) << c.size << " " << i;
        EXPECT_EQ(queue.push(messageFrom(0, c.size), Flooder), Admission::OverConnectionBound) << c.size;
        EXPECT_FALSE(queue.admitsConnectionFrom(Flooder)) << c.size;
        EXPECT_TRUE(queue.admitsConnectionFrom(Other)) << c.size;
        EXPECT_EQ(queue.push(disconnectOf(0), Flooder), Admission::Queued);
        EXPECT_EQ(queue.push(messageFrom(1, c.size), Flooder), Admission::OverConnectionBound) << c.size;
        EXPECT_EQ(queue.push(messageFrom(2, c.size), Other), Admission::Queued) << c.size;

        Event event;
        ASSERT_TRUE(queue.poll(event));
        EXPECT_EQ(event.type, Event::Type::Connect);
        EXPECT_FALSE(queue.admitsConnectionFrom(Flooder)) << c.size;
        ASSERT_TRUE(queue.poll(event));
        ASSERT_TRUE(queue.poll(event));
        EXPECT_TRUE(queue.admitsConnectionFrom(Flooder)) << c.size;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(queue.push(messageFrom(1, c.size), Flooder), Admission::Queued) << c.size;
        EXPECT_EQ(queue.push(messageFrom(1, c.size), Flooder), Admission::OverConnectionBound) << c.size;
    }
}

// Connecting and disconnecting again and again, with no message at all, fills a sender's share
// too: a sender holding as many events as it may hold messages is not taken on again.
TEST(EventQueueTest, ConnectsAndDisconnectsCountAgainstTheSender) {
    EventQueue queue;
    constexpr EventQueue::Sender Cycler = 3;
    int cycles = 0;
    while (queue.admitsConnectionFrom(Cycler)) {
        ASSERT_EQ(queue.push(connectOf(cycles), Cycler), Admission::Queued);
        ASSERT_EQ(queue.push(disconnectOf(cycles), Cycler), Admission::Queued);
        ASSERT_LE(++cycles, static_cast<int>(EventQueue::MaxUndeliveredMessages)) << "never refused";
    }
    EXPECT_EQ(static_cast<std::size_t>(cycles), EventQueue::MaxUndeliveredMessages / 2);
    EXPECT_TRUE(queue.admitsConnectionFrom(Cycler + 1));
    Event event;
    ASSERT_TRUE(queue.poll(event));
    EXPECT_TRUE(queue.admitsConnectionFrom(Cycler));
}

}  // namespace
}  // namespace qor::net
