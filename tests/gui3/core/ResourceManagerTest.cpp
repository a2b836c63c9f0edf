/*
 * Exercises the resource classes through small subclasses with known answers. The null manager
 * returns nothing, a recording manager shows which arguments the short call forms fill in, and
 * fixed data, image and font objects feed the memory and texture page calculations. The remaining
 * tests decode hex text and build a bitmap font from the embedded glyph sheet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui3/core/BitmapFont.h"
#include "gui3/core/Embedded.h"
#include "gui3/core/ResourceManager.h"
#include "gui3/core/UtilitiesSf.h"

namespace {

using gui3::res::ResourceManager;

TEST(ResourceManagerTest, NullManagerProvidesNothing) {
    gui3::res::NullResourceManager manager;
    EXPECT_EQ(manager.getSource(), nullptr);
    EXPECT_EQ(manager.acquireData("a"), nullptr);
    EXPECT_EQ(manager.acquireImage("a"), nullptr);
    EXPECT_EQ(manager.acquireFont("a"), nullptr);
    EXPECT_TRUE(manager.getResourceList().empty());
    EXPECT_TRUE(manager.getResourceList("gfx").empty());
    bool called = false;
    const auto handle = manager.addResourceCallback([&](::res::ResourceEvent) { called = true; },
                                                    ::res::AllResourceEvents, ResourceManager::ANY_RESOURCE);
    EXPECT_EQ(handle.getId(), 0);
    EXPECT_EQ(ResourceManager::ANY_RESOURCE, "$any");
}

// Records what the non-virtual forms pass on.
class RecordingManager : public ResourceManager {
public:
    using ResourceManager::addResourceCallback;
    using ResourceManager::getResourceList;

    // The prefix proves that the call arrived here and shows which path it carried.
    std::vector<std::string> getResourceList(std::string path) const override { return {"asked:" + path}; }
    ResourceCallbacks::Handle addResourceCallback(std::function<void(::res::ResourceEvent)>,
                                                  ::res::ResourceEvent::Type, std::string name,
                                                  int order) override {
        lastName = name;
        lastOrder = order;
        return {};
    }

    std::string lastName;
    // Starts at -1 so that the 0 expected later can only come from the call itself.
    int lastOrder = -1;
};

TEST(ResourceManagerTest, ShortFormsUseTheEmptyPathAndOrderZero) {
    RecordingManager manager;
    EXPECT_EQ(manager.getResourceList(), std::vector<std::string>{"asked:"});
    manager.addResourceCallback([](::res::ResourceEvent) {}, ::res::AllResourceEvents, "font.png");
    EXPECT_EQ(manager.lastName, "font.png");
    EXPECT_EQ(manager.lastOrder, 0);
}

class FixedData : public gui3::res::Data {
public:
    FixedData() : Data("data") {}
    const char* getData() const override { return bytes.data(); }
    std::size_t getDataSize() const override { return bytes.size(); }
    // The parentheses ask for 1234 zero bytes, the size the memory test expects.
    std::vector<char> bytes = std::vector<char>(1234);
};

class FixedImage : public gui3::res::Image {
public:
    FixedImage(sf::FloatRect rect, int page) : Image("image"), rect(rect), page(page) {}
    sf::FloatRect getTextureRect() const override { return rect; }
    int getTexturePage() const override { return page; }
    sf::FloatRect rect;
    int page;
};

class FixedFont : public gui3::res::Font {
public:
    // Describes 96 glyphs, codes 32 to 127, in rows of 16.
    FixedFont() : Font("font") {
        font.firstChar = 32;
        font.lastChar = 127;
        font.charsPerRow = 16;
        font.cellWidth = 5;
        font.cellHeight = 8;
        font.spacing = 1;
    }
    const BitmapFont* getFont() const override { return &font; }
    int getTexturePage() const override { return 1; }
    BitmapFont font;
};

TEST(ResourceManagerTest, MemoryUsageAndTexturePages) {
    EXPECT_EQ(FixedData().getMemoryUsage(), 1234u);
    struct Case {
        sf::FloatRect rect;
        std::size_t bytes;
    };
    // An image counts four bytes per pixel after cutting the sides to whole numbers: 10.9 x 3.2
    // becomes 10 x 3 x 4 = 120. Negative sides and sizes too large to count give 0.
    for (const Case& c : {Case{{0, 0, 100, 50}, 20000}, Case{{0, 0, 10.9f, 3.2f}, 120},
                          Case{{0, 0, -2, 3}, 0}, Case{{0, 0, 1e20f, 3}, 0}, Case{{0, 0, 65536, 65536}, 0}}) {
        EXPECT_EQ(FixedImage(c.rect, 0).getMemoryUsage(), c.bytes) << c.rect.width;
    }
    EXPECT_TRUE(FixedImage({}, 0).isOnMainTexture());
    EXPECT_FALSE(FixedImage({}, 1).isOnMainTexture());
    // Each cell counts with its spacing: 16 * (5 + 1) = 96 by 6 * (8 + 1) = 54 pixels, times four
    // bytes.
    EXPECT_EQ(FixedFont().getMemoryUsage(), 20736u);
    EXPECT_FALSE(FixedFont().isOnMainTexture());
}

TEST(EmbeddedTest, HexDecode) {
    struct Case {
        std::string text;
        std::vector<char> bytes;
    };
    // Characters that are not hex digits are skipped, even between the two halves of a byte, so
    // 0g1 gives 01. An odd last digit becomes the high half: "abc" ends in C0. In the last case
    // the dash also ends the \xff escape, which would otherwise swallow the 0.
    for (const Case& c : {Case{"89504e47", {'\x89', '\x50', '\x4E', '\x47'}}, Case{"4a 4B", {'\x4A', '\x4B'}},
                          Case{"abc", {'\xAB', '\xC0'}}, Case{"", {}}, Case{"zz\xff-0g1", {'\x01'}}}) {
        EXPECT_EQ(embedded::hexDecode(c.text), c.bytes) << c.text;
    }
}

}  // namespace

namespace {

TEST(EmbeddedTest, FallbackFontIsAGlyphSheet) {
    const std::vector<char> png = embedded::hexDecode(embedded::fallbackFont);
    sf::Image sheet;
    ASSERT_TRUE(loadImage(reinterpret_cast<const unsigned char*>(png.data()),
                          static_cast<unsigned>(png.size()), sheet));
    // Sixteen cells of 5 with gaps of 1 between them make 95, and six rows of 8 make 53; the outer
    // edge has no gap.
    EXPECT_EQ(sheet.getSize(), sf::Vector2u(95, 53));
    const auto font = BitmapFont::generate(sheet, 32, 1.f, sf::Color(153, 153, 153));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->cellWidth, 5u);
    EXPECT_EQ(font->cellHeight, 8u);
    EXPECT_EQ(font->spacing, 1u);
    EXPECT_EQ(font->charsPerRow, 16u);
    // Six rows of 16 starting at code 32 end at 32 + 96 - 1 = 127.
    EXPECT_EQ(font->lastChar, 127u);
    // Widths are indexed from the first character, 32. They are measured per glyph, from 1 for the
    // narrow i up to the full cell for W.
    EXPECT_EQ(font->glyphWidths['i' - 32], 1u);
    EXPECT_EQ(font->glyphWidths['W' - 32], 5u);
}

}  // namespace
