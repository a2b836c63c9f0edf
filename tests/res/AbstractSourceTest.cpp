/*
 * Checks name normalisation and the behaviour a source gets from its base class: event filtering,
 * callback order, handle lifetime and default operations. Events are fired by hand on an in-memory
 * source, so no file system or timing is involved. EventLog records them as pairs of type number
 * and name, which the tests compare with the expected list.
 */
#include <gtest/gtest.h>

#include "res/AbstractSource.h"
#include "res/MemorySource.h"
#include "res/Resource.h"

namespace res {
namespace {

using testing::EventLog;
using testing::Events;
using testing::MemorySource;

// Both kinds of slash separate, runs collapse to one, and leading ones go while a trailing one
// stays: //x gives x, but a//b/ gives a/b/. Dot segments and letter case are kept. A name starting
// with $ passes through untouched, backslashes included.
TEST(NormalizeResourceName, Table) {
    struct Case {
        std::string input, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"///", ""},
        {"/", ""},
        {"//x", "x"},
        {"a//b/", "a/b/"},
        {"a\\\\b", "a/b"},
        {"\\a\\/\\b//c", "a/b/c"},
        {"./a/../b/", "./a/../b/"},
        {"$packageHash", "$packageHash"},
        {"$x\\\\y", "$x\\\\y"},
        {"Mixed/Case.PNG", "Mixed/Case.PNG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeResourceName(c.input), c.expected) << "'" << c.input << "'";
}

// Event types are single bits, so a mask can combine them. Of the four events fired, the mask
// FileAdded lets through just the one with value 4.
TEST(AbstractSource, CallbackMaskSelectsEventTypes) {
    MemorySource source;
    EventLog added(source, ResourceEvent::FileAdded);
    EventLog all(source);
    for (auto type : {ResourceEvent::FileModified, ResourceEvent::FolderModified, ResourceEvent::FileAdded,
                      ResourceEvent::FileRemoved}) {
        source.fireEvent({type, "x"});
    }
    EXPECT_EQ(added.take(), (Events{{4, "x"}}));
    EXPECT_EQ(all.take(), (Events{{1, "x"}, {2, "x"}, {4, "x"}, {8, "x"}}));
}

// Lower order values run first and equal ones keep their registration order, so the callback
// registered second, with -1, runs before both others.
TEST(AbstractSource, CallbacksRunByOrderThenRegistration) {
    MemorySource source;
    std::vector<std::string> calls;
    // The tag is captured by value because the parameter is gone by the time the callback runs.
    auto record = [&](std::string tag) { return [&calls, tag](ResourceEvent) { calls.push_back(tag); }; };
    AbstractSource::Callbacks::ScopedHandle a, b, c;
    a = source.addCallback(record("first0"), AllResourceEvents, 0);
    b = source.addCallback(record("minus1"), AllResourceEvents, -1);
    c = source.addCallback(record("second0"), AllResourceEvents, 0);
    source.fireEvent({ResourceEvent::FileModified, "x"});
    EXPECT_EQ(calls, (std::vector<std::string>{"minus1", "first0", "second0"}));
}

TEST(AbstractSource, ScopedHandleEndsDeliveryAndMayOutliveSource) {
    auto source = std::make_unique<MemorySource>();
    int calls = 0;
    {
        // Leaving this block destroys the handle, so the second event is not counted.
        AbstractSource::Callbacks::ScopedHandle handle;
        handle = source->addCallback([&](ResourceEvent) { ++calls; }, AllResourceEvents);
        source->fireEvent({ResourceEvent::FileAdded, "a"});
    }
    source->fireEvent({ResourceEvent::FileAdded, "a"});
    EXPECT_EQ(calls, 1);

    AbstractSource::Callbacks::ScopedHandle late;
    late = source->addCallback([&](ResourceEvent) { ++calls; }, AllResourceEvents);
    source.reset();
}  // late handle destroyed after its source

TEST(AbstractSource, DefaultOpenStream) {
    MemorySource source(std::map<std::string, std::string>{{"ten", "0123456789"}});
    EXPECT_EQ(source.openStream("missing"), nullptr);
    auto stream = source.openStream("ten");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->getSize(), 10);
    char buffer[10];
    EXPECT_EQ(stream->read(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
}

TEST(AbstractSource, DefaultsOfOptionalOperations) {
    // Overrides three operations and leaves the rest to the base, so the calls below reach the
    // defaults: an empty file name, and a poll that merely has to return.
    struct Minimal : AbstractSource {
        bool loadResource(const std::string&, std::vector<char>&) override { return false; }
        bool resourceExists(const std::string&) const override { return false; }
        std::vector<std::string> getResourceList(std::string, fs::ListFlags) const override { return {}; }
    } source;
    EXPECT_EQ(source.resolveToFileName("x"), "");
    source.pollChanges();
}

TEST(Resource, NameAndMemoryUsage) {
    Resource resource("images/a.png");
    EXPECT_EQ(resource.getName(), "images/a.png");
    EXPECT_EQ(resource.getMemoryUsage(), 0u);
}

}  // namespace
}  // namespace res
