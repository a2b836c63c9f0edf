/*
 * Checks a widget made of a button face and a fixed label, mainly by comparing the vertices it
 * paints with those of a reference widget built here from the same pieces. Both are painted
 * through one helper with the same renderer, size and parent, so a difference can only come from
 * the pieces and their order. The reference can paint in either order, which shows that the
 * comparison notices a swap.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui3/controls/TestWidget.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

// Paints a button face and a text piece in the order asked for.
class PieceOrderWidget : public gui3::Widget {
public:
    // The pieces are handed over to the widget, and the raw pointers stay usable because it keeps
    // them. The text is appended first in both variants; the paint order comes from onRepaint
    // alone.
    explicit PieceOrderWidget(bool faceFirst) : faceFirst(faceFirst) {
        auto ownedText = std::make_unique<gui3::pieces::Text>();
        text = ownedText.get();
        appendPiece(std::move(ownedText));
        text->setString("AAAHHH ES GEHT");
        auto ownedFace = std::make_unique<gui3::pieces::Button>();
        face = ownedFace.get();
        appendPiece(std::move(ownedFace));
    }

protected:
    void onRepaint(gui3::Canvas& canvas) override {
        if (faceFirst) face->paint(canvas);
        text->paint(canvas);
        if (!faceFirst) face->paint(canvas);
    }

private:
    bool faceFirst;
    gui3::pieces::Button* face = nullptr;
    gui3::pieces::Text* text = nullptr;
};

class TestWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { gltest::pinLoadedDrivers(); }

    // The vertices the widget paints at 160 x 40 inside the window's tree.
    std::vector<sf::Vertex> painted(gui3::Widget& widget) {
        widget.setRendererOverride(&app.getRenderer());
        interface.getRootContainer().addWidget(widget);
        widget.setSize(160, 40);
        widget.performRepaint();
        return widget.getVertexBuffer().getVertices();
    }

    static bool same(const std::vector<sf::Vertex>& a, const std::vector<sf::Vertex>& b) {
        // The size check also keeps the loop from reading past the end of b.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].position != b[i].position || a[i].color != b[i].color ||
                a[i].texCoords != b[i].texCoords)
                return false;
        }
        return true;
    }

    // The interface points to app, so app has to be constructed before it and destroyed after it.
    guitest::TestApplication app{guitest::windowConfig};
    gui3::Interface interface { &app };
};

TEST_F(TestWidgetTest, ComplexFromConstructionWithItsFixedLabel) {
    gui3::TestWidget widget;
    EXPECT_TRUE(widget.isComplexOverride());
    EXPECT_TRUE(widget.isComplex());
    EXPECT_EQ(widget.getLabel().getString(), "AAAHHH ES GEHT");
    EXPECT_EQ(widget.getLabel().getString().size(), 14u);
}

TEST_F(TestWidgetTest, PaintsTheFaceFirstAndTheLabelOnTop) {
    gui3::TestWidget widget;
    PieceOrderWidget faceFirst(true);
    PieceOrderWidget labelFirst(false);
    const std::vector<sf::Vertex> vertices = painted(widget);
    const std::vector<sf::Vertex> expected = painted(faceFirst);
    // Two empty or nearly empty buffers would also compare equal, so a minimum is demanded first.
    ASSERT_GT(vertices.size(), 6u);
    EXPECT_TRUE(same(vertices, expected));
    EXPECT_FALSE(same(vertices, painted(labelFirst)));
}

TEST_F(TestWidgetTest, FaceFollowsTheWidgetSizeAndHover) {
    gui3::TestWidget widget;
    // Called for its side effects, the size and the repaint; the vertices are not needed.
    painted(widget);
    EXPECT_EQ(widget.getButtonFace().getRect(), sf::FloatRect(0, 0, 160, 40));
    EXPECT_EQ(widget.getLabel().getRect(), sf::FloatRect(0, 0, 160, 40));
    gui3::MouseEvent enter;
    enter.type = gui3::MouseEvent::Enter;
    widget.fireMouseEvent(enter);
    // Tests the lowest bit alone, so other painted flags may change without breaking this.
    EXPECT_EQ(widget.getButtonFace().getPaintedFlags() & 1, 1);
}

}  // namespace
