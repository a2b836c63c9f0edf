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

// Connections that each stay within their own bound still fill the queue: past its count of
// events, messages of every connection are refused, a connection's other events still go in,
// and what was queued comes out whole and in order.
TEST(EventQueueTest, TheWholeQueueIsBoundedHoweverManyConnectionsShareIt) {
    EventQueue queue;
    constexpr int Connections =
        static_cast<int>(EventQueue::MaxQueuedEvents / EventQueue::MaxUndeliveredMessages);
    for (int id = 0; id < Connections; ++id) {
        for (std::size_t i = 0; i < EventQueue::MaxUndeliveredMessages; ++i)
            ASSERT_EQ(queue.push(messageFrom(id)), Admission::Queued) << id << " " << i;
    }
    EXPECT_FALSE(queue.hasRoom());
    EXPECT_EQ(queue.push(messageFrom(Connections)), Admission::OverQueueBound);
    EXPECT_EQ(queue.push(messageFrom(0)), Admission::OverConnectionBound);
    EXPECT_EQ(queue.push(connectOf(Connections)), Admission::Queued);

    Event event;
    ASSERT_TRUE(queue.poll(event));
    EXPECT_EQ(event.clientID, 0);
    EXPECT_EQ(queue.push(messageFrom(Connections)), Admission::OverQueueBound);
    ASSERT_TRUE(queue.poll(event));
    EXPECT_TRUE(queue.hasRoom());
    EXPECT_EQ(queue.push(messageFrom(Connections)), Admission::Queued);

    std::size_t taken = 2;
    int lastClient = 0;
    while (queue.poll(event)) {
        EXPECT_GE(event.clientID, lastClient);
        lastClient = event.clientID;
        ++taken;
    }
    EXPECT_EQ(taken, EventQueue::MaxQueuedEvents + 2);
    EXPECT_EQ(event.type, Event::Type::Message);
    EXPECT_EQ(event.clientID, Connections);
}

TEST(EventQueueTest, TheWholeQueueHoldsABoundedNumberOfBytes) {
    EventQueue queue;
    constexpr std::size_t Size = EventQueue::MaxUndeliveredBytes / 2;
    const std::size_t fitting = EventQueue::MaxQueuedBytes / Size;
    for (std::size_t i = 0; i < fitting; ++i)
        ASSERT_EQ(queue.push(messageFrom(static_cast<int>(i), Size)), Admission::Queued) << i;
    EXPECT_TRUE(queue.hasRoom());
    EXPECT_EQ(queue.push(messageFrom(-1, 1)), Admission::OverQueueBound);
    EXPECT_EQ(queue.push(messageFrom(-1, 0)), Admission::Queued);
    Event event;
    ASSERT_TRUE(queue.poll(event));
    EXPECT_EQ(event.message.size(), Size);
    EXPECT_EQ(queue.push(messageFrom(-1, Size)), Admission::Queued);
    EXPECT_EQ(queue.push(messageFrom(-1, 1)), Admission::OverQueueBound);
}

}  // namespace
}  // namespace qor::net
