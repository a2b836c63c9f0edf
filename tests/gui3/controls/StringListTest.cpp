/*
 * Checks the text reads of a one-column string list and the events its changes fire. The fixture's
 * callback records them as Fired values, and take hands them over and empties the record, so a
 * step is compared with its own events alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui3/controls/StringList.h"

namespace {

using gui3::StringList;
using Event = gui3::StringTableDataModel::Event;
using Strings = std::vector<std::string>;

struct Fired {
    int type;
    unsigned int first;
    unsigned int second;
    bool operator==(const Fired&) const = default;
};

class StringListTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = list.addEventCallback(
            [this](Event e) {
                fired.push_back({e.type, e.first, e.second});
            },
            7, 0);
    }
    std::vector<Fired> take() { return std::exchange(fired, {}); }

    StringList list{Strings{"a", "b", "c"}};
    std::vector<Fired> fired;
    // Declared last and so destroyed first, while the list it is registered with and the vector
    // its callback writes to still exist.
    CallbackManager<Event>::ScopedHandle handle;
};

TEST_F(StringListTest, ReadsOutOfRangeGiveEmptyText) {
    StringList one(Strings{"x"});
    EXPECT_EQ(one.getCell(0, 0), "x");
    // Row 0 exists but column 1 does not; the next line has it the other way round.
    EXPECT_EQ(one.getCell(0, 1), "");
    EXPECT_EQ(one.getCell(1, 0), "");
    EXPECT_EQ(one.getString(1), "");
    EXPECT_EQ(one.getColumnCount(), 1u);
    EXPECT_EQ(one.getRowCount(), 1u);
    EXPECT_EQ(StringList().getSize(), 0u);
}

// The steps work on one list in turn, so a row's strings build on the row above. Resizing to the
// same size and handing the list its own strings still fire ContentChanged, while writing past the
// end changes nothing and fires nothing.
TEST_F(StringListTest, ChangesAndTheirEvents) {
    const struct {
        const char* name;
        std::function<void(StringList&)> change;
        Strings strings;
        std::vector<Fired> events;
    } steps[] = {
        // A cell event names the list's only column, whatever the row.
        {"set string 2",
         [](StringList& l) { l.setString(2, "C"); },
         {"a", "b", "C"},
         {{Event::CellChanged, 2, 0}}},
        {"set string out of range", [](StringList& l) { l.setString(7, "x"); }, {"a", "b", "C"}, {}},
        {"resize to the same size",
         [](StringList& l) { l.resize(3); },
         {"a", "b", "C"},
         {{Event::ContentChanged, 0, 0}}},
        {"shrink", [](StringList& l) { l.resize(2); }, {"a", "b"}, {{Event::ContentChanged, 0, 0}}},
        {"grow", [](StringList& l) { l.resize(4); }, {"a", "b", "", ""}, {{Event::ContentChanged, 0, 0}}},
        {"own vector",
         [](StringList& l) { l.setStrings(l.getStrings()); },
         {"a", "b", "", ""},
         {{Event::ContentChanged, 0, 0}}},
        {"new vector", [](StringList& l) { l.setStrings({"z"}); }, {"z"}, {{Event::ContentChanged, 0, 0}}},
    };
    for (const auto& step : steps) {
        step.change(list);
        EXPECT_EQ(list.getStrings(), step.strings) << step.name;
        EXPECT_EQ(take(), step.events) << step.name;
    }
}

TEST_F(StringListTest, ConstructionFiresNothingAndHandlesOutliveTheList) {
    auto shortLived = std::make_unique<StringList>(Strings{"q"});
    int calls = 0;
    // Added after construction, so calls covers what follows, the list's destruction included.
    CallbackManager<Event>::ScopedHandle scoped = shortLived->addEventCallback([&](Event) { ++calls; }, 7, 0);
    shortLived.reset();
    scoped.remove();  // nothing left to remove from
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(take().empty());
}

}  // namespace
