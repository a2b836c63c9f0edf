/*
 * Tests a cursor widget that draws an image at the pointer. Mouse moves give it the position, and
 * a tick picks the image from the overrides of the widgets under the pointer. Most tests send
 * moves and ticks straight to the root container, without a window, and read the resulting image,
 * rectangle or vertices. The last one renders into a texture and reads pixels back.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <memory>

#include "gui3/controls/MouseCursor.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/Panel.h"

namespace {

// An image with a freely chosen texture page and rectangle, so tests can pick a page with or
// without a texture and an area of zero.
class PageImage : public gui3::res::Image {
public:
    PageImage(int page, sf::FloatRect rect) : Image("cursor"), page(page), rect(rect) {}
    sf::FloatRect getTextureRect() const override { return rect; }
    int getTexturePage() const override { return page; }

private:
    int page;
    sf::FloatRect rect;
};

gui3::MouseEvent moveTo(float x, float y) {
    gui3::MouseEvent event;
    event.type = gui3::MouseEvent::Move;
    event.position = {x, y};
    return event;
}

class MouseCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        root().setSize(400, 300);
        inner->setRect(100, 100, 100, 100);
        leaf->setRect(10, 10, 50, 50);
        inner->add(leaf);
        root().add(inner);
        root().addWidget(cursor);
    }
    gui3::Interface::RootContainer& root() { return interface.getRootContainer(); }

    guitest::TestApplication app;
    gui3::Interface interface { &app };
    std::shared_ptr<gui3::Panel> inner = std::make_shared<gui3::Panel>();
    std::shared_ptr<guitest::ColorWidget> leaf = std::make_shared<guitest::ColorWidget>();
    // Held by value and added by reference. As it is declared after the interface, it is destroyed
    // before it.
    gui3::MouseCursor cursor;
    std::shared_ptr<gui3::res::Image> outerImage = std::make_shared<PageImage>(0, sf::FloatRect(2, 3, 8, 9));
    std::shared_ptr<gui3::res::Image> leafImage = std::make_shared<PageImage>(2, sf::FloatRect(0, 0, 16, 16));
};

TEST_F(MouseCursorTest, ImageFollowsTheOverridesUnderThePointer) {
    root().setMouseCursorOverride(outerImage);
    leaf->setMouseCursorOverride(leafImage);
    EXPECT_EQ(cursor.getZPosition(), 1000);
    // The leaf covers 110 to 160 on both axes in root coordinates (100 from inner plus its own
    // 10), so this point hits it.
    root().fireMouseEvent(moveTo(120, 120));
    root().fireTick();
    EXPECT_EQ(cursor.getImage(), leafImage);
    EXPECT_TRUE(cursor.isComplex());
    EXPECT_EQ(cursor.getCursorRect(), sf::FloatRect(120, 120, 16, 16));

    // Outside inner, which ends at 200, so the root's own override applies. Its image is on page
    // 0, and the cursor is no longer complex as it was with page 2.
    root().fireMouseEvent(moveTo(300, 250));
    root().fireTick();
    EXPECT_EQ(cursor.getImage(), outerImage);
    EXPECT_FALSE(cursor.isComplex());

    // No move follows: the tick alone must notice the changed override, and without an image the
    // rectangle becomes empty.
    root().setMouseCursorOverride(nullptr);
    root().fireTick();
    EXPECT_EQ(cursor.getImage(), nullptr);
    EXPECT_EQ(cursor.getCursorRect(), sf::FloatRect());
}

TEST_F(MouseCursorTest, QuadAtThePointerAndRepaintsOnlyOnChange) {
    cursor.setRendererOverride(&app.getRenderer());
    // No tick is fired in this test, as it would replace this image with the override under the
    // pointer, and there is none.
    cursor.setImage(outerImage);
    root().fireMouseEvent(moveTo(30, 40));
    cursor.performRepaint();
    // Two triangles that share the diagonal from top left to bottom right. The 8 by 9 image at
    // (30, 40) ends at (38, 49), and its texels run from (2, 3) to (10, 12).
    const auto& v = cursor.getVertexBuffer().getVertices();
    ASSERT_EQ(v.size(), 6u);
    const sf::Vector2f positions[] = {{30, 40}, {38, 40}, {38, 49}, {30, 40}, {38, 49}, {30, 49}};
    const sf::Vector2f texels[] = {{2, 3}, {10, 3}, {10, 12}, {2, 3}, {10, 12}, {2, 12}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].position, positions[i]) << i;
        EXPECT_EQ(v[i].texCoords, texels[i]) << i;
        EXPECT_EQ(v[i].color, sf::Color::White);
    }
    // The same position and image again must not ask for another repaint.
    root().fireMouseEvent(moveTo(30, 40));
    cursor.setImage(outerImage);
    EXPECT_FALSE(cursor.isRepaintNeeded());
}

TEST_F(MouseCursorTest, MovesWithItsParent) {
    inner->addWidget(cursor);
    root().fireMouseEvent(moveTo(10, 20));
    EXPECT_EQ(cursor.getCursorRect().left, 0);
    cursor.setImage(outerImage);
    inner->fireMouseEvent(moveTo(5, 6));
    EXPECT_EQ(cursor.getCursorRect(), sf::FloatRect(5, 6, 8, 9));
    // After removal the old parent's moves no longer count, so left stays 5 instead of becoming 7.
    inner->removeWidget(cursor);
    inner->fireMouseEvent(moveTo(7, 7));
    EXPECT_EQ(cursor.getCursorRect().left, 5);
}

TEST_F(MouseCursorTest, DrawsNothingWithoutATextureOrArea) {
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(32, 32));
    for (const auto& image : {std::make_shared<PageImage>(3, sf::FloatRect(0, 0, 4, 4)),
                              std::make_shared<PageImage>(0, sf::FloatRect(0, 0, 0, 4))}) {
        target.clear(sf::Color::Black);
        cursor.setImage(image);
        cursor.onRender(target, sf::RenderStates::Default);
        target.display();
        EXPECT_EQ(target.getTexture().copyToImage().getPixel(1, 1), sf::Color::Black);
    }
    // With the page's texture the sprite is drawn.
    target.clear(sf::Color::Black);
    // Cuts out the single texel around the white point: half a texel back from its centre is its
    // top-left corner.
    cursor.setImage(std::make_shared<PageImage>(
        0, sf::FloatRect(app.getWhitePixel() - sf::Vector2f(0.5f, 0.5f), {1, 1})));
    cursor.onRender(target, sf::RenderStates::Default);
    target.display();
    EXPECT_EQ(target.getTexture().copyToImage().getPixel(0, 0), sf::Color::White);
}

}  // namespace
