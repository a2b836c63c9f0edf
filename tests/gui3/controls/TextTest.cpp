/*
 * Checks what a label does with its text: when it produces vertices, where alignment puts the
 * text, and which changes ask for a repaint. The fixture attaches the label to a real interface at
 * 200 x 30, so the expected positions are computed from those numbers and the measured text size.
 * Vertices are read after performRepaint(), which the tests call directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gui3/controls/Text.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        label.setRendererOverride(&app.getRenderer());
        interface.getRootContainer().addWidget(label);
        label.setSize(200, 30);
    }

    guitest::TestApplication app{guitest::windowConfig};
    gui3::Interface interface { &app };
    gui3::Text label;
};

TEST_F(LabelTest, EmptyLabelDrawsNothing) {
    EXPECT_EQ(label.getText(), "");
    EXPECT_EQ(label.getTextAlignment(), sf::Vector2f(0.5f, 0.5f));
    label.performRepaint();
    EXPECT_EQ(label.getVertexBuffer().getVertexCount(), 0u);
    label.setText("Meadow");
    label.performRepaint();
    EXPECT_GT(label.getVertexBuffer().getVertexCount(), 0u);
}

TEST_F(LabelTest, AlignmentsAndHalfPixelRounding) {
    label.setText("Meadow");
    const sf::Vector2f size = label.getPiece().getTextSize();
    ASSERT_GT(size.x, 0);
    ASSERT_EQ(size.x, std::floor(size.x));

    label.setTextAlignment(0, 0);
    EXPECT_EQ(label.getPiece().getTextPosition(), sf::Vector2f(0, 0));
    label.setTextAlignment({1, 1});
    // Full alignment leaves no slack on the right. Vertically the slack is rounded by adding 0.5
    // and truncating, so 12.5 would become 13.
    EXPECT_EQ(label.getPiece().getTextPosition(), sf::Vector2f(200 - size.x, std::trunc(30 - size.y + 0.5f)));

    // One pixel wider than the text and centred: 0.5 exactly, drawn from 1.
    label.setTextAlignment(0.5f, 0);
    label.setSize(size.x + 1, 30);
    EXPECT_EQ(label.getPiece().getTextPosition().x, 1);
}

TEST_F(LabelTest, EqualStringIsNotLaidOutAgain) {
    label.setText("same");
    label.performRepaint();
    label.setText("same");
    // The repaint in between cleared the request left by the first setText(), so a true flag here
    // could come only from the equal string.
    EXPECT_FALSE(label.isRepaintNeeded());
    label.setText("other");
    EXPECT_TRUE(label.isRepaintNeeded());
}

}  // namespace
