/*
 * Checks a holder that keeps shared objects by name: invalidation by name or folder, collection of
 * entries nobody else holds, and the rules for duplicate and overlong names. The fixture gives
 * each test a fresh holder. One helper stores throwaway objects, the other asks which names can
 * still be found, in the order given.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "client/graphics/ResourceHolder.h"

namespace {

struct Thing {
    int value = 0;
};

class ResourceHolderTest : public ::testing::Test {
protected:
    void fill(const std::vector<std::string>& names) {
        for (const std::string& name : names) holder.store(name, std::make_shared<Thing>());
    }
    std::vector<std::string> kept(const std::vector<std::string>& names) const {
        std::vector<std::string> result;
        for (const std::string& name : names)
            if (holder.find(name)) result.push_back(name);
        return result;
    }

    res::ResourceHolder<Thing> holder;
};

TEST_F(ResourceHolderTest, InvalidateByNameOrFolder) {
    const std::vector<std::string> names = {"gfx", "gfx/", "gfx/a.png", "gfx/sub/b.png", "gfxb.png", "other"};
    struct Case {
        std::string name;
        std::vector<std::string> kept;
    };
    // A trailing slash limits the match to the folder's contents, so "gfx/" leaves "gfx" alone,
    // while "gfx" takes itself and what lies under it. "gfxb.png" shares only a prefix and stays
    // in both cases. The empty name clears the holder.
    const std::vector<Case> cases = {
        {"gfx/", {"gfx", "gfxb.png", "other"}},
        {"gfx", {"gfxb.png", "other"}},
        {"gfx/a.png", {"gfx", "gfx/", "gfx/sub/b.png", "gfxb.png", "other"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        fill(names);
        holder.invalidateResources(c.name);
        EXPECT_EQ(kept(names), c.kept) << c.name;
    }
}

TEST_F(ResourceHolderTest, GarbageCollectionKeepsWhatUsersHold) {
    auto held = std::make_shared<Thing>();
    holder.store("held", held);
    fill({"loose"});
    // Only the holder owns "loose", while the test still shares "held".
    holder.runGC();
    EXPECT_EQ(kept({"held", "loose"}), std::vector<std::string>{"held"});
    held.reset();
    holder.runGC();
    EXPECT_EQ(holder.size(), 0u);
}

TEST_F(ResourceHolderTest, DuplicateStoreKeepsTheFirstAndLongKeysAreRefused) {
    auto first = std::make_shared<Thing>(Thing{1});
    holder.store("a", first);
    holder.store("a", std::make_shared<Thing>(Thing{2}));
    EXPECT_EQ(holder.find("a"), first);

    // 65534 characters are accepted; one more throws and stores nothing, so the final size is 2:
    // "a" and the long key.
    EXPECT_NO_THROW(holder.store(std::string(65534, 'x'), first));
    try {
        holder.store(std::string(65535, 'x'), first);
        ADD_FAILURE() << "no error";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "Key is too long.");
    }
    EXPECT_EQ(holder.size(), 2u);
}

}  // namespace
