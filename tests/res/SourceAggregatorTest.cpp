/*
 * Checks how several resource sources act as one once they are added to a SourceAggregator. The
 * tests fill in-memory sources with known names, add them under order numbers and compare loads,
 * listings, file names and forwarded events with what the child in front should give. Counters and
 * recorded arguments on the fakes show which child was asked and with what. The last test changes
 * the child list from inside a running request, to pin down that the request keeps to the list it
 * started with.
 */
#include <gtest/gtest.h>

#include <SFML/System/InputStream.hpp>
#include <functional>

#include "res/MemorySource.h"
#include "res/SourceAggregator.h"

namespace res {
namespace {

using testing::EventLog;
using testing::Events;
using testing::flags;
using testing::load;
using testing::MemorySource;

// Sources made here share the name "x", so the loaded content tells which child answered.
std::shared_ptr<MemorySource> holding(const std::string& content) {
    return std::make_shared<MemorySource>(std::map<std::string, std::string>{{"x", content}});
}

TEST(SourceAggregator, LowerOrderShadowsAndReorderingSwaps) {
    SourceAggregator aggregator;
    auto a = holding("A");
    auto b = holding("B");
    // The source with the higher number goes in first, so getting "B" shows that the order number
    // decides and not the sequence of addSource calls.
    aggregator.addSource(a, 100, "a");
    aggregator.addSource(b, 0, "b");
    EXPECT_EQ(load(aggregator, "x"), "B");
    EXPECT_EQ(a->loads, 0) << "the first hit ends the search";
    aggregator.setSourceOrder(*b, 200);
    EXPECT_EQ(load(aggregator, "x"), "A");
    EXPECT_EQ(aggregator.getSourceOrder(*b), 200);
}

TEST(SourceAggregator, EqualOrdersKeepTheirPosition) {
    SourceAggregator aggregator;
    auto a = holding("A"), b = holding("B"), c = holding("C");
    aggregator.addSource(a, 5);
    aggregator.addSource(b, 5);
    EXPECT_EQ(load(aggregator, "x"), "A");
    aggregator.setSourceOrder(*a, 5);
    EXPECT_EQ(load(aggregator, "x"), "A");
    aggregator.addSource(c, 7);
    aggregator.setSourceOrder(*c, 5);
    EXPECT_EQ(aggregator.getSources(), (std::vector<std::shared_ptr<AbstractSource>>{a, b, c}));
    // From a, b, c at order 5 each, c moves to 1 and gives c, a, b. When a then joins order 1 it
    // stays behind c, because ties are settled by the positions just before the change.
    aggregator.setSourceOrder(*c, 1);
    aggregator.setSourceOrder(*a, 1);
    EXPECT_EQ(aggregator.getSources(), (std::vector<std::shared_ptr<AbstractSource>>{c, a, b}))
        << "c stood before a in the list when a's order changed";
    // Order 0 brings b in front of c and a, which are both at 1. Going back to 1 makes a three-way
    // tie, and b keeps the place it has just gained.
    aggregator.setSourceOrder(*b, 0);
    aggregator.setSourceOrder(*b, 1);
    EXPECT_EQ(aggregator.getSources(), (std::vector<std::shared_ptr<AbstractSource>>{b, c, a}))
        << "the first of three keeps its place when it joins the others' order";
}

TEST(SourceAggregator, ManagementOfEntries) {
    SourceAggregator aggregator;
    auto a = holding("A");
    auto stranger = holding("S");
    aggregator.addSource(nullptr, 0, "null");
    EXPECT_TRUE(aggregator.getSources().empty());
    aggregator.addSource(a, 3, "first");
    aggregator.addSource(a, 9, "second");
    EXPECT_EQ(aggregator.getSources().size(), 1u);
    EXPECT_EQ(aggregator.getSourceOrder(*a), 3);
    EXPECT_EQ(aggregator.getSourceLabel(*a), "first");
    aggregator.setSourceLabel(*a, "renamed");
    EXPECT_EQ(aggregator.getSourceLabel(*a), "renamed");

    // A source that was not added gets neutral answers, 0 and an empty label. Since 0 is also a
    // valid order, hasSource is what tells the two cases apart.
    EXPECT_FALSE(aggregator.hasSource(*stranger));
    EXPECT_EQ(aggregator.getSourceOrder(*stranger), 0);
    EXPECT_EQ(aggregator.getSourceLabel(*stranger), "");
    aggregator.setSourceOrder(*stranger, 1);
    aggregator.setSourceLabel(*stranger, "x");
    aggregator.removeSource(*stranger);
    EXPECT_EQ(aggregator.getSources().size(), 1u);

    aggregator.removeSource(*a);
    EXPECT_FALSE(aggregator.hasSource(*a));
    EXPECT_EQ(a.use_count(), 1) << "the aggregator released its share";
}

TEST(SourceAggregator, LookUpByLabelFollowsCurrentOrder) {
    SourceAggregator aggregator;
    auto a = holding("A"), b = holding("B");
    aggregator.addSource(a, 10, "dup");
    aggregator.addSource(b, 20, "dup");
    EXPECT_EQ(aggregator.lookUpSourceByLabel("dup"), a);
    aggregator.setSourceOrder(*b, 0);
    EXPECT_EQ(aggregator.lookUpSourceByLabel("dup"), b);
    EXPECT_EQ(aggregator.lookUpSourceByLabel("none"), nullptr);
}

TEST(SourceAggregator, LookupsAskChildrenInOrder) {
    SourceAggregator aggregator;
    auto first = std::make_shared<MemorySource>(std::map<std::string, std::string>{{"only-first", "1"}});
    auto second = std::make_shared<MemorySource>(std::map<std::string, std::string>{{"only-second", "2"}});
    second->fileNames["f"] = "/second/f";
    first->fileNames["g"] = "/first/g";
    second->fileNames["g"] = "/second/g";
    aggregator.addSource(first, 0);
    aggregator.addSource(second, 1);
    EXPECT_TRUE(aggregator.resourceExists("only-second"));
    EXPECT_FALSE(aggregator.resourceExists("neither"));
    EXPECT_EQ(aggregator.resolveToFileName("f"), "/second/f") << "empty answers are skipped";
    EXPECT_EQ(aggregator.resolveToFileName("g"), "/first/g");
    EXPECT_EQ(aggregator.resolveToFileName("neither"), "");
    EXPECT_NE(aggregator.openStream("only-second"), nullptr);
    EXPECT_EQ(aggregator.openStream("neither"), nullptr);
    // The buffer starts with a marker byte, so a failed load that cleared or filled it would show.
    std::vector<char> data{'k'};
    EXPECT_FALSE(aggregator.loadResource("neither", data));
    EXPECT_EQ(data, std::vector<char>{'k'});
    aggregator.pollChanges();
    EXPECT_EQ(first->polls + second->polls, 2);
}

// Two rules for file names meet here. The held lookup finds the child that contains the resource
// and takes that child's answer, even an empty one, while the plain lookup takes the first file
// name that is not empty.
TEST(SourceAggregator, HeldResourceResolvesThroughItsHolderOnly) {
    SourceAggregator root;
    auto loose = std::make_shared<MemorySource>(std::map<std::string, std::string>{{"a", ""}});
    loose->fileNames = {{"a", "/loose/a"}, {"b", "/loose/b"}, {"packed", "/loose/packed"}};
    auto nested = std::make_shared<SourceAggregator>();
    auto mounted = std::make_shared<MemorySource>(std::map<std::string, std::string>{{"b", ""}});
    mounted->fileNames = {{"b", "/mounted/b"}};
    auto package = std::make_shared<MemorySource>(std::map<std::string, std::string>{{"packed", ""}});
    auto shadowed = std::make_shared<MemorySource>(std::map<std::string, std::string>{{"packed", ""}});
    shadowed->fileNames = {{"packed", "/shadowed/packed"}};
    nested->addSource(mounted, 0);
    nested->addSource(package, 1);
    root.addSource(loose, 0);
    root.addSource(nested, 1);
    root.addSource(shadowed, 2);
    // For packed, the holder is package inside nested, which has no file name for it. The answer
    // is empty, and shadowed at order 2 must not step in with its own path. For b the search
    // passes over loose, which names a file without containing b, and goes down into nested to
    // mounted.
    const std::pair<const char*, const char*> cases[] = {
        {"a", "/loose/a"}, {"b", "/mounted/b"}, {"packed", ""}, {"nowhere", ""}};
    for (const auto& [name, file] : cases) EXPECT_EQ(root.resolveHeldResourceToFileName(name), file) << name;
    EXPECT_EQ(root.resolveToFileName("b"), "/loose/b") << "the plain lookup keeps its answers";
}

TEST(SourceAggregator, ListingsAreMergedSortedAndUnique) {
    auto ba = std::make_shared<MemorySource>(std::map<std::string, std::string>{},
                                             std::vector<std::string>{"b", "a"});
    auto ac = std::make_shared<MemorySource>(std::map<std::string, std::string>{},
                                             std::vector<std::string>{"a", "c"});
    SourceAggregator aggregator;
    aggregator.addSource(ba, 0);
    aggregator.addSource(ac, 1);
    // The fakes return their fixed lists whatever the flags, so each round merges b, a with a, c
    // into a, b, c, with the shared a once.
    for (int bits : {1, 2, 3, 1 | 4, 2 | 8, 1 | 2 | 4 | 8 | 16}) {
        EXPECT_EQ(aggregator.getResourceList("dir", flags(bits)), (std::vector<std::string>{"a", "b", "c"}))
            << bits;
        EXPECT_EQ(ac->lastListPath, "dir");
        EXPECT_EQ(ac->lastListFlags, bits) << "flags pass through unchanged";
    }
    EXPECT_TRUE(SourceAggregator().getResourceList("", flags(3)).empty());
}

TEST(SourceAggregator, ForwardsEveryChildEventUnchanged) {
    SourceAggregator aggregator;
    auto low = holding("low"), high = holding("high");
    aggregator.addSource(low, 0);
    aggregator.addSource(high, 10);
    // The log listens to the aggregator, not to the children. take empties it, so each check sees
    // the events fired since the one before.
    EventLog log(aggregator);
    high->fireEvent({ResourceEvent::FileModified, "x"});
    low->fireEvent({ResourceEvent::FolderModified, ""});
    EXPECT_EQ(log.take(), (Events{{1, "x"}, {2, ""}})) << "shadowed names are not filtered";

    aggregator.setSourceOrder(*high, -1);
    high->fireEvent({ResourceEvent::FileAdded, "y"});
    EXPECT_EQ(log.take(), (Events{{4, "y"}})) << "registration survives re-sorting";

    aggregator.removeSource(*high);
    high->fireEvent({ResourceEvent::FileRemoved, "x"});
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(load(*high, "x"), "high") << "the removed child stays usable";
}

TEST(SourceAggregator, NestedAggregatorsPassEventsUp) {
    auto inner = std::make_shared<SourceAggregator>();
    auto leaf = holding("leaf");
    inner->addSource(leaf, 0);
    SourceAggregator root;
    root.addSource(inner, 0, "");
    EventLog log(root);
    leaf->fireEvent({ResourceEvent::FileAdded, "n"});
    EXPECT_EQ(log.take(), (Events{{4, "n"}}));
    EXPECT_EQ(load(root, "x"), "leaf");
}

TEST(SourceAggregator, ChildOutlivesAggregatorAndClear) {
    auto child = holding("c");
    {
        SourceAggregator aggregator;
        aggregator.addSource(child, 0);
        aggregator.clearSources();
        EXPECT_TRUE(aggregator.getSources().empty());
        // Added again after clearing, so that the destructor has a child to detach from. Otherwise
        // the event fired below would test clearSources alone.
        aggregator.addSource(child, 0);
    }
    child->fireEvent({ResourceEvent::FileAdded, "x"});  // no callback into the destroyed aggregator
    EXPECT_EQ(child.use_count(), 1);
}

// A child that changes its aggregator the first time it is asked anything, as a script
// function reading through the game may.
class MeddlingSource : public MemorySource {
public:
    // The callback runs before the base class answers, so the aggregator's list has already
    // changed when this child returns its result and the walk moves on.
    bool loadResource(const std::string& name, std::vector<char>& data) override {
        meddleOnce();
        return MemorySource::loadResource(name, data);
    }
    std::unique_ptr<sf::InputStream> openStream(const std::string& name) override {
        meddleOnce();
        return MemorySource::openStream(name);
    }
    bool resourceExists(const std::string& name) const override {
        meddleOnce();
        return MemorySource::resourceExists(name);
    }
    std::vector<std::string> getResourceList(std::string path, fs::ListFlags flags) const override {
        meddleOnce();
        return MemorySource::getResourceList(path, flags);
    }
    std::string resolveToFileName(const std::string& name) const override {
        meddleOnce();
        return MemorySource::resolveToFileName(name);
    }

    mutable std::function<void()> meddle;

private:
    void meddleOnce() const {
        // The member is emptied before the callback starts, so a request made from within it
        // cannot run it again. The callable lives in a temporary until the call ends and no longer
        // depends on the member.
        if (meddle) std::exchange(meddle, nullptr)();
    }
};

// Runs every pairing of four list changes with six kinds of request. The meddler holds nothing
// under x, so a correct walk goes on to b, although b may by then be removed or shifted in the
// live list.
TEST(SourceAggregator, ARequestWalksTheChildrenAsTheyWereWhenItBegan) {
    using Request = std::function<std::string(SourceAggregator&)>;
    const std::vector<std::pair<const char*, Request>> requests = {
        {"load", [](SourceAggregator& a) { return load(a, "x"); }},
        {"stream",
         [](SourceAggregator& a) {
             auto stream = a.openStream("x");
             return stream ? std::to_string(stream->getSize()) : "<none>";
         }},
        {"exists", [](SourceAggregator& a) { return std::to_string(a.resourceExists("x")); }},
        {"list", [](SourceAggregator& a) { return joinString(a.getResourceList("", flags(Files)), ","); }},
        {"resolve", [](SourceAggregator& a) { return a.resolveToFileName("x"); }},
        {"held", [](SourceAggregator& a) { return a.resolveHeldResourceToFileName("x"); }},
    };
    const std::map<std::string, std::string> before = {{"load", "B"}, {"stream", "1"},    {"exists", "1"},
                                                       {"list", "b"}, {"resolve", "b.x"}, {"held", "b.x"}};
    using Meddle = std::function<void(SourceAggregator&, AbstractSource & self)>;
    // Reordering shows why a plain index is not enough: meddler, b becomes b, meddler, so going on
    // at position 1 of the live list would ask the meddler again and miss b.
    const std::vector<std::pair<const char*, Meddle>> meddles = {
        {"removes itself", [](SourceAggregator& a, AbstractSource& self) { a.removeSource(self); }},
        {"clears", [](SourceAggregator& a, AbstractSource&) { a.clearSources(); }},
        {"adds until the list moves",
         [](SourceAggregator& a, AbstractSource&) {
             // The list grows from 2 to 66 entries, and the new ones stand in front with order -1.
             // A walk that picked them up would load "new" instead of "B".
             for (int i = 0; i < 64; ++i) a.addSource(holding("new"), -1);
         }},
        {"reorders", [](SourceAggregator& a, AbstractSource& self) { a.setSourceOrder(self, 10); }},
    };
    for (const auto& [meddleName, meddle] : meddles) {
        for (const auto& [requestName, request] : requests) {
            SourceAggregator aggregator;
            // Only the aggregator holds it: removed, it dies unless the walk holds a share.
            auto meddler = std::make_shared<MeddlingSource>();
            std::weak_ptr<MeddlingSource> alive = meddler;
            // The callback sits inside the meddler, so a shared pointer captured here would form a
            // cycle and keep it alive after removal. The weak pointer leaves its lifetime to the
            // aggregator and to the walk.
            meddler->meddle = [&aggregator, &meddle, alive] { meddle(aggregator, *alive.lock()); };
            auto b = holding("B");
            b->listing = {"b"};
            b->fileNames["x"] = "b.x";
            aggregator.addSource(std::move(meddler), 0);
            aggregator.addSource(b, 1);
            EXPECT_EQ(request(aggregator), before.at(requestName)) << meddleName << ", " << requestName;
        }
    }
}

}  // namespace
}  // namespace res
