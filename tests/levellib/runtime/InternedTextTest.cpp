#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "levellib/game/Sprite.h"
#include "levellib/runtime/InternedText.h"

namespace ossar {
namespace {

// Equal texts from different buffers share one stored copy; a buffer reused for other text
// gets that text, not what the buffer held before.
TEST(InternedText, OneStoredCopyPerTextWhateverTheBuffer) {
    std::u16string buffer = u"level/wall_stone_1.png";
    const std::u16string_view first = InternText(buffer);
    const std::u16string other = u"level/wall_stone_1.png";
    EXPECT_EQ(InternText(other).data(), first.data());
    buffer.replace(buffer.size() - 5, 1, u"2");
    const std::u16string_view second = InternText(buffer);
    EXPECT_EQ(second, u"level/wall_stone_2.png");
    EXPECT_NE(second.data(), first.data());
    buffer.clear();
    EXPECT_EQ(first, u"level/wall_stone_1.png");  // the stored copy outlives the buffer
}

TEST(InternedText, ThreadsShareTheTable) {
    std::u16string_view there;
    std::thread other([&there] { there = InternText(std::u16string(u"entities/bat.png")); });
    other.join();
    EXPECT_EQ(InternText(u"entities/bat.png").data(), there.data());
}

TEST(InternedText, SpritesKeepLiteralAndBuiltNames) {
    EXPECT_EQ(Sprite::New(u"level/floor_x.png")->imageName, u"level/floor_x.png");
    const Ref<Sprite> built = Sprite::New(std::u16string(u"level/pipe") + u"3.png");
    EXPECT_EQ(built->imageName, u"level/pipe3.png");
    EXPECT_EQ(Sprite::NewAtDepth(std::u16string(u"a.png"), 2.0f)->imageName, u"a.png");
}

}  // namespace
}  // namespace ossar
