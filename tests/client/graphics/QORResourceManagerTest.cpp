/*
 * Checks how QORResourceManager finds, caches and releases images and fonts, and how it places
 * them on texture pages. Files come from a temporary folder through a directory source, and events
 * fired on that source reach the manager's cache and listeners. Small images share a page while
 * large ones get their own, so the page numbers expected here depend on the order in which a test
 * makes its images. Comparing pointers shows whether a name still gives the cached object or a new
 * one.
 */
#include <gtest/gtest.h>

#include "GraphicsFiles.h"
#include "client/graphics/QORResourceManager.h"
#include "res/DirectorySource.h"

namespace {

using Event = res::ResourceEvent;

class QORResourceManagerTest : public ::testing::Test {
protected:
    QORResourceManagerTest() {
        manager.setSource(source);
        // The client's rule: large images and virtual ones get pages of their own.
        manager.setTextureAllocator([](const std::string& name, const sf::Image& image) {
            const sf::Vector2u size = image.getSize();
            return QORResourceManager::TextureAllocation{size.x >= 64 || size.y >= 64 ||
                                                         name.starts_with("virtual/")};
        });
    }

    // Has to be declared before source, which reads its folder.
    gfxtest::GraphicsFiles files;
    std::shared_ptr<res::DirectorySource> source =
        std::make_shared<res::DirectorySource>(files.folder.string());
    // The longest side a page may have: 512 pixels still fit, 513 do not.
    QORResourceManager manager{512};
};

TEST_F(QORResourceManagerTest, WhitePixelComesFirst) {
    auto white = manager.acquireImage("$white_pixel");
    ASSERT_TRUE(white);
    EXPECT_EQ(white->getTexturePage(), 0);
    EXPECT_EQ(white->getTextureRect(), sf::FloatRect(0, 0, 1, 1));
    EXPECT_EQ(manager.getTexture(0)->copyToImage().getPixel(0, 0), sf::Color::White);
    EXPECT_FALSE(manager.acquireImage("$other"));
    EXPECT_FALSE(manager.acquireImage(""));
}

TEST_F(QORResourceManagerTest, SpellingsOfANameGiveOneObject) {
    auto image = manager.acquireImage("gfx/a.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getName(), "gfx/a.png");
    // A leading slash, a backslash and a doubled slash are all evened out before the cache lookup,
    // so the same object comes back.
    EXPECT_EQ(manager.acquireImage("/gfx\\a.png"), image);
    EXPECT_EQ(manager.acquireImage("gfx//a.png"), image);
    EXPECT_EQ(image->getTextureRect().width, 3);
    EXPECT_TRUE(manager.acquireData("gfx/a.png"));  // its bytes stay cached too

    auto raw = manager.acquireImage("gfx/raw.bin");
    ASSERT_TRUE(raw);
    const sf::FloatRect rect = raw->getTextureRect();
    const sf::Image page = manager.getTexture(0)->copyToImage();
    // The second pixel of the raw image, found by adding the image's place on the shared page.
    EXPECT_EQ(page.getPixel(unsigned(rect.left) + 1, unsigned(rect.top)), sf::Color(0, 0, 255, 128));

    EXPECT_FALSE(manager.acquireImage("text.txt"));
    EXPECT_FALSE(manager.acquireImage("missing.png"));
}

TEST_F(QORResourceManagerTest, FontsSitOnTheirGlyphImage) {
    auto font = manager.acquireFont("font.png");
    ASSERT_TRUE(font);
    EXPECT_EQ(manager.acquireFont("\\font.png"), font);
    auto glyphs = manager.acquireImage("$font_image:font.png");
    ASSERT_TRUE(glyphs);
    // A font has no texture of its own: it uses the page of its glyph image and starts at that
    // image's left edge.
    EXPECT_EQ(font->getFont()->texture, manager.getTexture(unsigned(glyphs->getTexturePage())));
    EXPECT_EQ(font->getFont()->offsetX, unsigned(glyphs->getTextureRect().left));
    EXPECT_FALSE(manager.acquireFont("text.txt"));
    EXPECT_FALSE(manager.acquireFont("gfx/raw.bin"));  // the raw form is no glyph sheet
}

TEST_F(QORResourceManagerTest, FramebuffersAreNumbered) {
    auto first = manager.createFramebuffer({4, 4});
    // The failed call still uses up number 1, so the next framebuffer is 2.
    EXPECT_FALSE(manager.createFramebuffer({0, 4}));
    auto third = manager.createFramebuffer({2, 2});
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->getName(), "$framebuffer:0");
    EXPECT_EQ(third->getName(), "$framebuffer:2");
    EXPECT_EQ(manager.acquireImage("$framebuffer:2"), third);

    const std::vector<std::uint8_t> pixel = {9, 8, 7, 6};
    EXPECT_TRUE(manager.updateFramebuffer(third, {1, 1, 1, 1}, pixel.data()));
    // Columns run from 0 to 1 here, so x = 2 is just outside; the write at (1, 1) above hits the
    // last pixel.
    EXPECT_FALSE(manager.updateFramebuffer(third, {2, 0, 1, 1}, pixel.data()));
    EXPECT_FALSE(manager.updateFramebuffer(nullptr, {0, 0, 1, 1}, pixel.data()));
    // An image class the manager did not make; updateFramebuffer has to refuse it rather than
    // treat it as one of its own.
    struct Foreign : gui3::res::Image {
        Foreign() : gui3::res::Image("x") {}
        sf::FloatRect getTextureRect() const override { return {}; }
        int getTexturePage() const override { return 0; }
    };
    EXPECT_FALSE(manager.updateFramebuffer(std::make_shared<Foreign>(), {0, 0, 1, 1}, pixel.data()));
}

// An image too large for any page gives none and leaves no page behind; a framebuffer still
// uses up its number.
TEST_F(QORResourceManagerTest, ImagesNoPageCanHoldGiveNone) {
    // Makes sure a shared page exists before the pages are counted.
    manager.acquireImage("gfx/a.png");
    const std::size_t pages = manager.getPageCount();
    // Too wide, too tall, and too large both ways.
    for (const sf::Vector2u size : {sf::Vector2u{513, 1}, sf::Vector2u{1, 513}, sf::Vector2u{600, 600}}) {
        sf::Image image;
        image.create(size.x, size.y);
        EXPECT_FALSE(manager.addImageResource("big", image)) << size.x << "x" << size.y;
        EXPECT_FALSE(manager.createFramebuffer(size)) << size.x << "x" << size.y;
        EXPECT_EQ(manager.getPageCount(), pages) << size.x << "x" << size.y;
    }
    // The three failed framebuffers took 0 to 2. A width of exactly 512 still fits.
    EXPECT_EQ(manager.createFramebuffer({512, 2})->getName(), "$framebuffer:3");
}

TEST_F(QORResourceManagerTest, PagesOfTheirOwnTakeWritesAndNoSharedPlacements) {
    auto small = manager.acquireImage("gfx/a.png");
    auto big = manager.createFramebuffer({100, 80});
    ASSERT_TRUE(small && big);
    // Page 0 was opened by the small image; 100 x 80 reaches the limit of 64 and gets page 1 to
    // itself.
    EXPECT_EQ(big->getTexturePage(), 1);
    EXPECT_EQ(big->getTextureRect(), sf::FloatRect(0, 0, 100, 80));
    const std::vector<std::uint8_t> pixel = {255, 255, 0, 255};
    EXPECT_TRUE(manager.updateFramebuffer(big, {99, 79, 1, 1}, pixel.data()));
    EXPECT_EQ(manager.getTexture(1)->copyToImage().getPixel(99, 79), sf::Color::Yellow);

    // Fill page 0 to its maximum: the next image gets a new shared page, never page 1.
    sf::Image block;
    block.create(60, 60, sf::Color::Red);
    std::vector<std::shared_ptr<gui3::res::Image>> held;
    int page = 0;
    // Blocks of 60 stay below 64 and so share pages. At most 8 x 8 of them fit on 512 x 512, so
    // 100 rounds are enough to force a new page, and the bound ends the loop if none comes.
    for (int i = 0; page == 0 && i < 100; ++i) {
        held.push_back(manager.addImageResource("block" + std::to_string(i), block));
        page = held.back()->getTexturePage();
    }
    EXPECT_EQ(page, 2);
    // No red block was put on page 1, though the framebuffer is empty there.
    EXPECT_EQ(manager.getTexture(1)->copyToImage().getPixel(0, 0), sf::Color::Transparent);
}

TEST_F(QORResourceManagerTest, EventsDropEntriesBeforeListenersRun) {
    // The old objects stay held, so a new one cannot reuse their address and pass for the same.
    auto a = manager.acquireImage("gfx/a.png");
    auto c = manager.acquireImage("gfx/b/c.png");
    auto b = manager.acquireImage("gfxb.png");
    std::vector<std::string> heard;
    std::shared_ptr<gui3::res::Image> reacquired;
    auto h1 = manager.addResourceCallback(
        [&](Event e) {
            heard.push_back("a:" + std::to_string(e.type));
            // Acquiring from inside the listener shows the order: it gives a new object only if
            // the old entry was dropped before the listener ran.
            reacquired = manager.acquireImage("gfx/a.png");
        },
        Event::FileModified, "/gfx/a.png");
    auto h2 = manager.addResourceCallback([&](Event e) { heard.push_back("any:" + e.name); },
                                          res::AllResourceEvents, "$any");
    // Listens on a file path for folder events, so it hears about a change to the folder gfx that
    // contains the file.
    auto h3 = manager.addResourceCallback([&](Event e) { heard.push_back("folder:" + e.name); },
                                          Event::FolderModified, "gfx/a.png");

    source->fireEvent({Event::FileModified, "gfx/a.png"});
    EXPECT_NE(reacquired, a);
    EXPECT_EQ(manager.acquireImage("gfx/b/c.png"), c);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "any:gfx/a.png"}));

    heard.clear();
    // Drops entries below gfx/ but not gfxb.png, whose name merely begins with the same letters.
    source->fireEvent({Event::FolderModified, "gfx"});
    EXPECT_NE(manager.acquireImage("gfx/b/c.png"), c);
    EXPECT_EQ(manager.acquireImage("gfxb.png"), b);
    EXPECT_EQ(heard, (std::vector<std::string>{"any:gfx", "folder:gfx"}));

    heard.clear();
    source->fireEvent({Event::FolderModified, ""});
    EXPECT_NE(manager.acquireImage("gfxb.png"), b);
    EXPECT_EQ(heard, (std::vector<std::string>{"any:", "folder:"}));
}

TEST_F(QORResourceManagerTest, GarbageCollectionAndTooLongNames) {
    // An image still held outside the manager survives collection; the image and font acquired
    // below are not kept and may go.
    auto held = manager.acquireImage("gfx/a.png");
    const int node = static_cast<const QORResourceManager::Image&>(*held).getTexturePackerNodeID();
    manager.acquireImage("gfxb.png");
    manager.acquireFont("font.png");
    manager.collectGarbage();
    EXPECT_EQ(manager.acquireImage("gfx/a.png"), held);
    // The font went, and its glyph image with it in the same pass.
    auto glyphs = manager.acquireImage("$font_image:font.png");
    EXPECT_FALSE(glyphs);

    sf::Image image;
    image.create(2, 2);
    // 65534 characters is the longest name accepted; one more throws.
    EXPECT_THROW(manager.addImageResource(std::string(65535, 'x'), image), std::length_error);
    EXPECT_TRUE(manager.addImageResource(std::string(65534, 'x'), image));
    EXPECT_NE(node, TexturePacker::packFailure);
}

TEST_F(QORResourceManagerTest, CleanUpBeforeExitReleasesThePages) {
    auto held = manager.acquireImage("gfx/a.png");
    manager.cleanUpBeforeExit();
    EXPECT_EQ(manager.getTexture(0), nullptr);
    // The image object outlives the pages, but its rectangle becomes empty, so holders must not
    // expect to draw with it.
    EXPECT_EQ(held->getTextureRect(), sf::FloatRect());
    EXPECT_NE(manager.acquireImage("gfx/a.png"), held);
}

TEST_F(QORResourceManagerTest, ResourceListAndTextureFiltering) {
    const std::vector<std::string> list = manager.getResourceList("gfx");
    // Names are relative to the listed folder and include files in its subfolders.
    EXPECT_NE(std::find(list.begin(), list.end(), "b/c.png"), list.end());
    manager.acquireImage("gfx/a.png");
    manager.setTextureFilteringEnabled(true);
    EXPECT_TRUE(manager.getTexture(0)->isSmooth());
    // Opens page 1 after the switch, which shows that the setting reaches later pages as well as
    // existing ones.
    manager.createFramebuffer({100, 100});
    EXPECT_TRUE(manager.getTexture(1)->isSmooth());
}

}  // namespace
