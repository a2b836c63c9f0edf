/*
 * Checks how pieces follow the state and size of the widget that owns them, without opening a
 * window. Events fired at the widget change the flags its button paints with, and a recording
 * renderer keeps the boxes so that flags and tints can be read back. Other tests cover resize
 * functions and how a complex piece makes its widget complex.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gui3/core/Canvas.h"
#include "gui3/core/Piece.h"
#include "gui3/core/Renderer.h"
#include "gui3/core/Widget.h"

namespace {

using gui3::MouseEvent;
using gui3::Piece;
using gui3::StateEvent;
using gui3::Widget;
using gui3::primitives::Box;

// Records the boxes handed to it.
class BoxRecorder : public gui3::Renderer {
public:
    using Renderer::addPrimitive;
    void addPrimitive(gui3::Canvas&, Box box) const override { boxes.push_back(box); }
    void addPrimitive(gui3::Canvas&, gui3::primitives::TintedBox box) const override {
        // Tinted boxes join the same list as plain ones, so painted() finds the flags either way.
        boxes.push_back(box);
        tints.push_back(box.getTintColor());
    }
    // Mutable because the overrides that fill these lists are const.
    mutable std::vector<Box> boxes;
    mutable std::vector<sf::Color> tints;
};

int flagsOf(const Box& box) {
    int flags = 0;
    for (int bit = 1; bit <= 128; bit <<= 1) {
        if (box.testFlag(static_cast<Box::Flags>(bit))) flags |= bit;
    }
    return flags;
}

class PieceTest : public ::testing::Test {
protected:
    PieceTest() {
        widget.setSize(100, 20);
        widget.setRendererOverride(&recorder);
        auto owned = std::make_unique<gui3::pieces::Button>();
        // The raw pointer is taken before the move; from then on the widget owns the button.
        button = owned.get();
        widget.appendPiece(std::move(owned));
    }

    // Paints into a throwaway buffer and reads the last recorded box, so the button must have
    // handed over at least one.
    int painted() {
        gui3::VertexBuffer buffer;
        gui3::Canvas canvas(buffer, &recorder);
        button->paint(canvas);
        return flagsOf(recorder.boxes.back());
    }
    void fire(MouseEvent::Type type) {
        MouseEvent event;
        event.type = type;
        widget.fireMouseEvent(event);
    }

    // Declared before the widget, which holds its address, so that it is destroyed after it.
    BoxRecorder recorder;
    Widget widget;
    gui3::pieces::Button* button = nullptr;
};

TEST_F(PieceTest, ButtonFaceFlags) {
    EXPECT_EQ(button->getRect(), sf::FloatRect(0, 0, 100, 20));
    fire(MouseEvent::Enter);
    fire(MouseEvent::Press);
    widget.fireStateEvent(StateEvent::FocusGained);
    EXPECT_EQ(painted(), Box::Hover | Box::Pressed | Box::Focused);
    fire(MouseEvent::Release);
    fire(MouseEvent::Click);
    EXPECT_EQ(painted(), Box::Hover | Box::Focused);
    widget.setEnabled(false);
    // Disabling hides hover and focus without forgetting them: both count again once the widget is
    // enabled.
    EXPECT_EQ(painted(), Box::Disabled);
    button->setFlagsOn(8);
    // The forced flag 8 adds to Disabled, which is 4.
    EXPECT_EQ(painted(), 12);
    widget.setEnabled(true);
    // Forced off, Hover stays hidden although the mouse is still inside.
    button->setFlagsOff(Box::Hover);
    EXPECT_EQ(painted(), Box::Focused | Box::Background);
    button->setFlagsOn(Box::Hover);
    EXPECT_EQ(painted(), Box::Hover | Box::Focused | Box::Background);
    // Drops both overrides, so Background goes and Hover follows the mouse again until Leave
    // clears it.
    button->resetFlags(Box::Hover | Box::Background);
    fire(MouseEvent::Leave);
    EXPECT_EQ(painted(), Box::Focused);
}

TEST_F(PieceTest, ButtonColourAndRepaints) {
    EXPECT_EQ(button->getColor(), sf::Color(0, 0, 0, 0));
    // Clears the pending repaint, so the next check sees only what setColor asks for.
    widget.performRepaint();
    button->setColor(sf::Color::Red);
    EXPECT_TRUE(widget.isRepaintNeeded());
    painted();
    EXPECT_EQ(recorder.tints, std::vector<sf::Color>{sf::Color::Red});
    widget.performRepaint();
    button->resetColor();
    EXPECT_FALSE(widget.isRepaintNeeded());
    EXPECT_FALSE(button->isColorSet());
    button->setPosition(button->getPosition());  // unchanged still repaints
    EXPECT_TRUE(widget.isRepaintNeeded());
}

TEST_F(PieceTest, ResizeFunctions) {
    auto owned = std::make_unique<gui3::Image>();
    Piece* piece = owned.get();
    piece->setResizeFunction(Piece::generateResizeFunction(4, 2));
    widget.appendPiece(std::move(owned));
    EXPECT_EQ(piece->getRect(), sf::FloatRect(4, 2, 92, 16));
    widget.setSize(50, 50);
    EXPECT_EQ(piece->getRect(), sf::FloatRect(4, 2, 42, 46));
    // The four margins are left, top, right and bottom: 10 - 1 - 3 = 6 wide and 10 - 2 - 4 = 4
    // high.
    EXPECT_EQ(Piece::generateResizeFunction(1, 2, 3, 4)({10, 10}), sf::FloatRect(1, 2, 6, 4));
    // Margins larger than the widget are not clamped: 10 - 16 gives -6.
    EXPECT_EQ(Piece::generateResizeFunction(8, 8)({10, 10}), sf::FloatRect(8, 8, -6, -6));
    piece->clearResizeFunction();
    widget.setSize(70, 70);
    piece->updateSize();
    // Without a resize function the last rectangle stays, even on an explicit update.
    EXPECT_EQ(piece->getRect(), sf::FloatRect(4, 2, 42, 46));
    // The throw shows that the new function is called as soon as it is set.
    EXPECT_THROW(piece->setResizeFunction(nullptr), std::bad_function_call);
}

TEST_F(PieceTest, ComplexPieceMakesItsWidgetComplex) {
    auto owned = std::make_unique<gui3::Image>();
    Piece* piece = owned.get();
    widget.appendPiece(std::move(owned));
    EXPECT_FALSE(widget.isComplex());
    piece->setComplex(true);
    EXPECT_TRUE(widget.isComplex());
    piece->setComplex(false);
    EXPECT_FALSE(widget.isComplex());
}

}  // namespace
