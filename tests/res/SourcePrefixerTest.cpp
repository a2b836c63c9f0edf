/*
 * Checks the mapping that mounts one wrapped source below a prefix. Names coming in are
 * normalised, matched against the prefix and passed on without it, while events and full listings
 * coming back get the prefix put in front. The tests watch both directions through an in-memory
 * source that records the last path and flags it was asked for. They also cover a missing source,
 * replacing the source or prefix while a log is attached, and listing folders above the mount
 * point, where the prefixer has to supply the folders itself.
 */
#include <gtest/gtest.h>

#include "res/MemorySource.h"
#include "res/SourcePrefixer.h"

namespace res {
namespace {

using testing::EventLog;
using testing::Events;
using namespace testing;
using testing::load;
using testing::MemorySource;
using Strings = std::vector<std::string>;

// The listing is set apart from the contents, so the names x.png and sub in later results come
// from a listing and not from the stored resources.
std::shared_ptr<MemorySource> assets() {
    auto source = std::make_shared<MemorySource>(
        std::map<std::string, std::string>{{"a.png", "A"}, {"$packageHash", "H"}}, Strings{"x.png", "sub"});
    source->fileNames["a.png"] = "/disk/a.png";
    return source;
}

TEST(SourcePrefixer, PrefixForms) {
    SourcePrefixer prefixer(nullptr, "");
    struct Case {
        std::string input, expected;
    };
    // A non-empty prefix ends in exactly one slash and has none in front; backslashes and repeated
    // slashes are folded. So a//b becomes a/b/, while a lone slash becomes the empty prefix.
    const Case cases[] = {{"", ""},           {"/", ""},           {"mods", "mods/"}, {"mods/", "mods/"},
                          {"/mods", "mods/"}, {"mods\\", "mods/"}, {"a//b", "a/b/"},  {"a/b//", "a/b/"}};
    for (const auto& c : cases) {
        prefixer.setPrefix(c.input);
        EXPECT_EQ(prefixer.getPrefix(), c.expected) << "'" << c.input << "'";
    }
}

TEST(SourcePrefixer, NamesUnderThePrefixReachTheWrappedSource) {
    SourcePrefixer prefixer(assets(), "mods");
    struct Case {
        std::string name;
        bool found;
    };
    // The slash belongs to the match: modsx/a.png begins with the letters mods but lies outside
    // mods/.
    const Case cases[] = {
        {"mods/a.png", true},        {"/mods/a.png", true}, {"mods//a.png", true},  {"mods\\a.png", true},
        {"mods/$packageHash", true}, {"mods", false},       {"modsx/a.png", false}, {"a.png", false},
        {"$packageHash", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(prefixer.resourceExists(c.name), c.found) << c.name;
        EXPECT_EQ(load(prefixer, c.name) != "<missing>", c.found) << c.name;
        EXPECT_EQ(prefixer.openStream(c.name) != nullptr, c.found) << c.name;
    }
    EXPECT_EQ(load(prefixer, "mods/a.png"), "A");
    EXPECT_EQ(prefixer.resolveToFileName("mods/a.png"), "/disk/a.png");
    EXPECT_EQ(prefixer.resolveToFileName("a.png"), "");
}

TEST(SourcePrefixer, EmptyPrefixPassesNormalisedNames) {
    SourcePrefixer prefixer(assets(), "");
    EXPECT_EQ(load(prefixer, "//a.png"), "A");
    EXPECT_EQ(load(prefixer, "$packageHash"), "H");
}

TEST(SourcePrefixer, WithoutSourceNothingIsFound) {
    SourcePrefixer prefixer(nullptr, "mods");
    EXPECT_FALSE(prefixer.resourceExists("mods/a.png"));
    EXPECT_EQ(load(prefixer, "mods/a.png"), "<missing>");
    EXPECT_EQ(prefixer.openStream("mods/a.png"), nullptr);
    EXPECT_EQ(prefixer.resolveToFileName("mods/a.png"), "");
    EXPECT_TRUE(prefixer.getResourceList("", flags(Files | Dirs | Recursive)).empty());
    prefixer.pollChanges();
}

TEST(SourcePrefixer, EventsGetThePrefix) {
    auto wrapped = assets();
    SourcePrefixer prefixer(wrapped, "mods");
    EventLog log(prefixer);
    wrapped->fireEvent({ResourceEvent::FolderModified, ""});
    wrapped->fireEvent({ResourceEvent::FileModified, "a.png"});
    EXPECT_EQ(log.take(), (Events{{2, "mods/"}, {1, "mods/a.png"}}));
    // The prefix is applied when an event passes through, so the change holds for the registration
    // already made.
    prefixer.setPrefix("");
    wrapped->fireEvent({ResourceEvent::FileAdded, "b"});
    EXPECT_EQ(log.take(), (Events{{4, "b"}}));
}

TEST(SourcePrefixer, ReplacingTheSourceMovesTheRegistration) {
    auto oldSource = assets();
    auto newSource = assets();
    SourcePrefixer prefixer(oldSource, "p");
    EventLog log(prefixer);
    prefixer.setSource(newSource);
    oldSource->fireEvent({ResourceEvent::FileAdded, "old"});
    newSource->fireEvent({ResourceEvent::FileAdded, "new"});
    EXPECT_EQ(log.take(), (Events{{4, "p/new"}}));
    prefixer.setSource(nullptr);
    newSource->fireEvent({ResourceEvent::FileAdded, "gone"});
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(load(*newSource, "a.png"), "A") << "the old source keeps working";
}

TEST(SourcePrefixer, ListingsAtAndBelowTheMount) {
    auto wrapped = assets();
    SourcePrefixer prefixer(wrapped, "a/b");
    struct Case {
        std::string path;
        int bits;
        std::string askedPath;
        Strings expected;
    };
    // The part after the mount is what the wrapped source is asked for: /a//b/sub is folded to
    // a/b/sub/ and leaves sub/. The fake returns the same two names for either path, so with Full
    // they gain a/b/ and not a/b/sub/.
    const Case cases[] = {
        {"a/b", Files, "", {"x.png", "sub"}},
        {"a/b/", Files | Full, "", {"a/b/x.png", "a/b/sub"}},
        {"/a//b/sub", Files, "sub/", {"x.png", "sub"}},
        {"a/b/sub", Files | Full, "sub/", {"a/b/x.png", "a/b/sub"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(prefixer.getResourceList(c.path, flags(c.bits)), c.expected) << c.path << " " << c.bits;
        EXPECT_EQ(wrapped->lastListPath, c.askedPath) << c.path;
        EXPECT_EQ(wrapped->lastListFlags, c.bits) << c.path;
    }
}

TEST(SourcePrefixer, ListingsAboveTheMount) {
    auto wrapped = std::make_shared<MemorySource>(std::map<std::string, std::string>{}, Strings{"w1", "w2"});
    struct Case {
        std::string prefix, path;
        int bits;
        Strings expected;
    };
    // With prefix a/b/c/ and path a, the remaining way is b/c/. A plain Dirs listing shows its
    // first folder b, and Recursive adds b/c and then the wrapped names. Files without Recursive
    // gives nothing, as the way down consists of folders. The prefix ab/ does not count as lying
    // in a.
    const Case cases[] = {
        {"a/b/", "", Dirs, {"a"}},
        {"a/b/", "/", Dirs | Recursive, {"a", "a/b", "a/b/w1", "a/b/w2"}},
        {"a/b/", "", Files, {}},
        {"a/b/", "", Files | Recursive, {"a/b/w1", "a/b/w2"}},
        {"a/b/c/", "a", Dirs, {"b"}},
        {"a/b/c/", "a/", Dirs | Recursive, {"b", "b/c", "b/c/w1", "b/c/w2"}},
        {"a/b/c/", "a", Dirs | Full, {"a/b"}},
        {"a/b/c/", "a", Dirs | Recursive | Full, {"a/b", "a/b/c", "a/b/c/w1", "a/b/c/w2"}},
        {"a/", "z", Dirs | Recursive, {}},
        {"ab/", "a", Dirs | Recursive, {}},
    };
    for (const auto& c : cases) {
        SourcePrefixer prefixer(wrapped, c.prefix);
        EXPECT_EQ(prefixer.getResourceList(c.path, flags(c.bits)), c.expected)
            << c.prefix << " | " << c.path << " | " << c.bits;
    }
}

}  // namespace
}  // namespace res
