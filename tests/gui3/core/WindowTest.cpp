// The in-window frame: layout, sizes and maximizing, and drags through real window events.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/Window.h"

namespace {

using gui3::Window;

// Maps the widget's origin through one transform per level up to the top. Adding up getPosition()
// would not do, because a transform can hold more than the position, as it does for a window whose
// title bar is down.
sf::Vector2f absolutePosition(const gui3::Widget& widget) {
    sf::Vector2f point;
    for (const gui3::Widget* w = &widget; w != nullptr; w = w->getParent()) {
        point = w->getTransform().transformPoint(point);
    }
    return point;
}

class WindowGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        root().setSize(800, 600);
        root().add(window);
        window->setRect(0, 0, 100, 100);
    }
    gui3::Interface::RootContainer& root() { return interface.getRootContainer(); }

    // The sizes expected in these tests, such as the 20-unit title bar and the 4-unit border,
    // follow from this configuration.
    guitest::TestApplication app{guitest::windowConfig};
    gui3::Interface interface { &app };
    std::shared_ptr<Window> window = std::make_shared<Window>();
};

TEST_F(WindowGeometryTest, BorderedLayoutOfAHundredSquare) {
    // The frame takes 4 on the left, right and bottom and 22 on top: 100 - 8 = 92 and 100 - 26 =
    // 74. The parts overlap by 2: the maximize button ends at 82 although the close button starts
    // at 80, the title bar ends at 64 over a button that starts at 62, and the background starts
    // at 18 under a bar 20 high.
    EXPECT_EQ(window->getContentPanel().getRect(), sf::FloatRect(4, 22, 92, 74));
    EXPECT_EQ(window->getCloseButton().getRect(), sf::FloatRect(80, 0, 20, 20));
    EXPECT_EQ(window->getMaximizeButton().getRect(), sf::FloatRect(62, 0, 20, 20));
    EXPECT_EQ(window->getTitlebar().getRect(), sf::FloatRect(0, 0, 64, 20));
    EXPECT_EQ(window->getBackground().getRect(), sf::FloatRect(0, 18, 100, 82));
    EXPECT_EQ(window->getResizeOverlay().getRect(), sf::FloatRect(0, 0, 100, 100));
    EXPECT_EQ(window->getCloseButton().getText(), "x");
    EXPECT_EQ(window->getMaximizeButton().getText(), "+");
    // The part of the width the title bar leaves to the buttons: 100 - 64.
    EXPECT_EQ(window->getTitleBarRightOffset(), 36);
    EXPECT_EQ(window->getContentSize(), sf::Vector2f(92, 74));
    EXPECT_EQ(window->convertContentSizeToFrameSize({92, 74}), sf::Vector2f(100, 100));
    EXPECT_EQ(window->getTitleBarDownThreshold(), 10);
    EXPECT_FALSE(window->getCloseButton().isFocusable());
    EXPECT_TRUE(window->getContentPanel().isFocusable());
}

TEST_F(WindowGeometryTest, JoiningAnApplicationFitsTheFrameToTheConfiguration) {
    Window detached;
    // Without an application the frame has no thickness, so content and frame are the same size.
    EXPECT_EQ(detached.getContentSize(), sf::Vector2f(100, 100));
    root().addWidget(detached);
    // The content keeps its size and the frame grows around it: 100 + 8 and 100 + 26.
    EXPECT_EQ(detached.getSize(), sf::Vector2f(108, 126));
    EXPECT_EQ(detached.getContentSize(), sf::Vector2f(100, 100));
    EXPECT_EQ(detached.getCloseButton().getSize(), sf::Vector2f(20, 20));
}

TEST_F(WindowGeometryTest, Borderless) {
    window->setBorderless(true);
    EXPECT_TRUE(window->isBorderless());
    EXPECT_FALSE(window->getCloseButton().isVisible());
    // Switching the border keeps the content size and changes the outer size, here from 100 x 100
    // to 92 x 74 and back.
    EXPECT_EQ(window->getSize(), sf::Vector2f(92, 74));
    EXPECT_EQ(window->getContentPanel().getRect(), sf::FloatRect(0, 0, 92, 74));
    window->setBorderless(false);
    EXPECT_EQ(window->getSize(), sf::Vector2f(100, 100));

    window->setMaximized(true);
    EXPECT_EQ(window->getRect(), sf::FloatRect(0, 0, 800, 600));
    // While maximized it is the other way round: the outer rectangle stays on the parent and the
    // content grows to fill it.
    window->setBorderless(true);
    EXPECT_EQ(window->getRect(), sf::FloatRect(0, 0, 800, 600));
    EXPECT_EQ(window->getContentPanel().getRect(), sf::FloatRect(0, 0, 800, 600));
    window->setMaximized(false);
    // The frame rectangle from before maximizing returns as it was, although the border has been
    // removed in the meantime; it is not reduced to 92 x 74.
    EXPECT_EQ(window->getRect(), sf::FloatRect(0, 0, 100, 100));
}

TEST_F(WindowGeometryTest, ProportionalMaximizedFollowsItsParent) {
    window->setProportional(true);
    window->setAspectRatio(2);
    window->setBorderless(true);
    window->setMaximized(true);
    // With ratio 2, a height of 300 allows a width of 600, centred at (800 - 600) / 2 = 100. A
    // parent of 800 x 600 is limited by its width instead, giving 400 high at y = 100. A parent
    // without width gives an empty frame.
    const struct {
        sf::Vector2f parent;
        sf::FloatRect frame;
    } cases[] = {
        {{800, 300}, {100, 0, 600, 300}},
        {{800, 600}, {0, 100, 800, 400}},
        {{0, 600}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Resizing the parent must be enough; nothing is called on the window itself.
        root().setSize(c.parent);
        EXPECT_EQ(window->getRect(), c.frame) << c.parent.x << "x" << c.parent.y;
        EXPECT_EQ(window->getContentPanel().getRect(), sf::FloatRect(0, 0, c.frame.width, c.frame.height));
    }
}

TEST_F(WindowGeometryTest, AspectRatioOfABorderedMaximizedWindow) {
    window->setProportional(true);
    window->setAspectRatio(2);
    window->setMaximized(true);
    // Content area 792 x 574 holds 792 x 396, centred.
    EXPECT_EQ(window->getRect(), sf::FloatRect(0, 89, 800, 422));
    int resizes = 0;
    window->addStateCallback([&](gui3::StateEvent) { ++resizes; }, gui3::StateEvent::Resized, 0);
    // Setting the same ratio again must not lay the window out anew. The real change that follows
    // gives 792 / 4 = 198 for the content height.
    window->setAspectRatio(2);
    EXPECT_EQ(resizes, 0);
    window->setAspectRatio(4);
    EXPECT_EQ(window->getSize(), sf::Vector2f(800, 198 + 26));
}

TEST_F(WindowGeometryTest, SizeLimitsAndProportionsTable) {
    EXPECT_EQ(window->getMinimumSize(), sf::Vector2f(40, 30));
    window->setMinimumSize({50, 60});
    EXPECT_EQ(window->getMinimumSize(), sf::Vector2f(50, 60));
    // A zero minimum does not lift the limit: the configured 40 x 30 applies again, as the row
    // that turns (10, 10) into (40, 30) shows.
    window->setMinimumSize({0, 0});

    const float big = std::numeric_limits<float>::max();
    // In the proportional rows the width limits 40 and 100 are divided by the ratio 2, so heights
    // are held between 20 and 50: 10 becomes 20 and 70 becomes 50. Width and height are still
    // limited separately, so the result need not have the ratio.
    const struct {
        bool proportional;
        sf::Vector2f maximum;
        sf::Vector2f size;
        sf::Vector2f expected;
    } limits[] = {
        {false, {30, 30}, {100, 100}, {30, 30}},  // a maximum below the minimum wins
        {false, {big, big}, {10, 10}, {40, 30}}, {false, {big, big}, {500, 400}, {500, 400}},
        {true, {100, big}, {60, 10}, {60, 20}},  // vertical limits from the horizontal ones
        {true, {100, big}, {60, 70}, {60, 50}},
    };
    window->setAspectRatio(2);
    for (const auto& c : limits) {
        window->setProportional(c.proportional);
        window->setMaximumSize(c.maximum);
        EXPECT_EQ(window->applySizeRestrictionsToContentSize(c.size), c.expected)
            << c.size.x << "," << c.size.y;
    }

    // Projected drops the size onto the line through (2, 1): (100 * 2 + 0 * 1) / 5 = 40, giving
    // (80, 40). An unknown mode returns the size as it came. With ratio 0 the height cannot be had
    // by division and stays, while the width is multiplied and becomes 0.
    const struct {
        float ratio;
        Window::ProportionMode mode;
        sf::Vector2f size;
        sf::Vector2f expected;
    } proportions[] = {
        {2, Window::HeightFollowsWidth, {100, 7}, {100, 50}},
        {2, Window::WidthFollowsHeight, {7, 30}, {60, 30}},
        {2, Window::Projected, {100, 0}, {80, 40}},
        {2, Window::ProportionMode(7), {1, 2}, {1, 2}},
        {0, Window::HeightFollowsWidth, {100, 7}, {100, 7}},
        {0, Window::WidthFollowsHeight, {100, 7}, {0, 7}},
    };
    window->setProportional(true);
    for (const auto& c : proportions) {
        window->setAspectRatio(c.ratio);
        const sf::Vector2f result = window->applyProportionsToContentSize(c.size, c.mode);
        EXPECT_NEAR(result.x, c.expected.x, 1e-4) << c.ratio << " " << c.mode;
        EXPECT_NEAR(result.y, c.expected.y, 1e-4) << c.ratio << " " << c.mode;
    }
    // The ratio is ignored while the window is not proportional, whatever mode is asked for.
    window->setProportional(false);
    EXPECT_EQ(window->applyProportionsToContentSize({100, 7}, Window::HeightFollowsWidth),
              sf::Vector2f(100, 7));
}

// The button is left at the event's default, which is the left one. The position is in the
// coordinates of the widget the event is fired at.
gui3::MouseEvent leftPress(sf::Vector2f at) {
    gui3::MouseEvent event;
    event.type = gui3::MouseEvent::Press;
    event.position = at;
    return event;
}

gui3::MouseEvent moveTo(sf::Vector2f at) {
    gui3::MouseEvent event;
    event.type = gui3::MouseEvent::Move;
    event.position = at;
    return event;
}

// Records the title bar's tinted boxes.
class TintRecorder : public gui3::Renderer {
public:
    using Renderer::addPrimitive;
    // Stores the box instead of drawing it. Other primitives keep the base class's handling, and
    // the using declaration keeps those overloads visible beside this one.
    void addPrimitive(gui3::Canvas&, gui3::primitives::TintedBox box) const override {
        int flags = 0;
        // Tests the eight bits from 1 to 128 one by one and joins them again, so a comparison
        // covers the whole set and an unexpected flag shows up.
        for (int bit = 1; bit <= 128; bit <<= 1) {
            if (box.testFlag(gui3::primitives::Box::Flags(bit))) flags |= bit;
        }
        painted.push_back({flags, box.getTintColor()});
    }
    // Mutable because the renderer's interface is const while recording has to append.
    mutable std::vector<std::pair<int, sf::Color>> painted;
};

TEST_F(WindowGeometryTest, TitleBarFlagsAndTint) {
    TintRecorder recorder;
    gui3::Window::Titlebar& bar = window->getTitlebar();
    bar.setRendererOverride(&recorder);
    // Paints the bar and returns the flags of the last box recorded. Painting also clears the
    // repaint flag, so a later isRepaintNeeded() proves that the change in between raised it anew.
    // The tint is checked on the way.
    const auto flags = [&] {
        bar.performRepaint();
        EXPECT_EQ(recorder.painted.back().second, sf::Color(10, 20, 30));
        return recorder.painted.back().first;
    };
    EXPECT_EQ(flags(), 0);
    window->acquireFocus();
    ASSERT_TRUE(window->isFocused());
    EXPECT_TRUE(bar.isRepaintNeeded());
    // The flags add up independently: 32 appears with focus, 4 while the window cannot be moved,
    // and 2 during a drag.
    EXPECT_EQ(flags(), 32);
    window->setMovable(false);
    EXPECT_TRUE(bar.isRepaintNeeded());
    EXPECT_EQ(flags(), 32 | 4);
    // A press on the bar of an unmovable window must not begin a drag. The same press does so once
    // the window is movable again.
    bar.fireMouseEvent(leftPress({5, 5}));
    EXPECT_FALSE(bar.isDragging());
    window->setMovable(true);
    bar.fireMouseEvent(leftPress({5, 5}));
    EXPECT_EQ(flags(), 32 | 2);
}

TEST_F(WindowGeometryTest, DragListenerFollowsTheParent) {
    // Fires at the parent, not at the title bar, because a running drag is followed through a
    // listener on the window's parent. The pointer travels (30, 40) between press and move.
    const auto pressAndMove = [](gui3::Widget& parent) {
        parent.fireMouseEvent(leftPress({10, 10}));
        parent.fireMouseEvent(moveTo({40, 50}));
    };
    window->getTitlebar().fireMouseEvent(leftPress({5, 5}));
    ASSERT_TRUE(window->getTitlebar().isDragging());
    gui3::Panel other;
    other.setSize(800, 600);
    // Changes the parent in the middle of a drag. The listener has to move along: events at the
    // old root no longer shift the window, while those at the new parent do.
    other.addWidget(*window);
    pressAndMove(root());
    EXPECT_EQ(window->getPosition(), sf::Vector2f(0, 0));
    pressAndMove(other);
    EXPECT_EQ(window->getPosition(), sf::Vector2f(30, 40));
    // After removal the listener must be gone from this parent as well, so the same events leave
    // the position alone.
    other.removeWidget(*window);
    pressAndMove(other);
    EXPECT_EQ(window->getPosition(), sf::Vector2f(30, 40));
}

TEST(FitAspectRatioTest, Table) {
    // For 16:9 in 1600 x 1600 the width decides: 900 high, at (1600 - 900) / 2 = 350. For 1:1 the
    // height decides: 100 wide, at 10 + (400 - 100) / 2 = 160, which keeps the area's own offset.
    // A zero in the ratio or in the area gives an empty rectangle and no division by zero.
    const struct {
        sf::Vector2f ratio;
        sf::FloatRect area;
        sf::FloatRect expected;
    } cases[] = {
        {{16, 9}, {0, 0, 1600, 1600}, {0, 350, 1600, 900}},
        {{1, 1}, {10, 20, 400, 100}, {160, 20, 100, 100}},
        {{0, 9}, {0, 0, 100, 100}, {}},
        {{16, 9}, {0, 0, 0, 100}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gui3::priv::fitAspectRatio(c.ratio, c.area), c.expected) << c.ratio.x << ":" << c.ratio.y;
    }
}

TEST_F(WindowGeometryTest, ResizeCursorIsAcquiredOnJoiningAnApplication) {
    // The window joined the application in SetUp, so the request has been recorded by now. The
    // list must not be empty before back() is used.
    const auto& requests = app.getResources().getImageRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "gfx/cursor-resize.png");
    Window::ResizeOverlay& overlay = window->getResizeOverlay();
    ASSERT_NE(overlay.getCursorImage(), nullptr);
    EXPECT_EQ(overlay.getMouseCursorOverride(), nullptr);
    // The middle of the window is no resize zone, so the loaded image is not yet put to use as the
    // cursor.
    overlay.updateResizeMode({50, 50});
    EXPECT_EQ(overlay.getMouseCursorOverride(), nullptr);
    overlay.updateResizeMode({99, 50});
    // On the right edge just the width follows the pointer. In the top-left corner below, the
    // position has to shift on both axes as well, so that the opposite corner stays in place.
    EXPECT_EQ(overlay.getScaleFactor(), sf::Vector2f(1, 0));
    EXPECT_EQ(overlay.getMouseCursorOverride(), overlay.getCursorImage());
    overlay.updateResizeMode({2, 2});
    EXPECT_EQ(overlay.getShiftFactor(), sf::Vector2f(-1, -1));

    // The overlay covers the whole window but takes the mouse just near the border: on the right
    // from 95 up to but not including 100. Elsewhere it must let the mouse through to the content.
    // Maximized, it takes nothing.
    EXPECT_TRUE(overlay.testMouseOver({0, 0}));
    EXPECT_TRUE(overlay.testMouseOver({95, 50}));
    EXPECT_FALSE(overlay.testMouseOver({94, 50}));
    EXPECT_FALSE(overlay.testMouseOver({100, 50}));
    window->setMaximized(true);
    EXPECT_FALSE(overlay.testMouseOver({0, 0}));
}

class WindowEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        interface = app.open();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer unchecked.
        ASSERT_NE(interface, nullptr);
        interface->process();  // sizes the root to the window
        interface->getRootContainer().add(window);
        window->setRect(100, 100, 200, 150);
        pointer = std::make_unique<guitest::PointerDriver>(*interface);
    }

    // A drag in window coordinates, left button unless told.
    void drag(sf::Vector2i from, sf::Vector2i to, unsigned button = 1) {
        // A failure here returns from this helper alone; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(pointer->drag(from, to, button));
    }

    guitest::TestApplication app{guitest::windowConfig};
    gui3::Interface* interface = nullptr;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    // Declared last and so destroyed first, while the interface it works on still exists.
    std::unique_ptr<guitest::PointerDriver> pointer;
};

TEST_F(WindowEventTest, DraggedByTheTitleBar) {
    // The press lands in the bar, which spans y = 100 to 120, and the window follows the pointer
    // by (100, 100).
    drag({150, 110}, {250, 210});
    EXPECT_EQ(window->getPosition(), sf::Vector2f(200, 200));
    EXPECT_FALSE(window->getTitlebar().isDragging());
    // A right press starts nothing; a maximized window does not move.
    drag({250, 210}, {300, 260}, 3);
    EXPECT_EQ(window->getPosition(), sf::Vector2f(200, 200));
    window->setMaximized(true);
    drag({50, 10}, {100, 60});
    EXPECT_EQ(window->getPosition(), sf::Vector2f(0, 0));
    // The window is back at (200, 200), so the next press does hit the bar and it is the movable
    // setting alone that stops the drag.
    window->setMaximized(false);
    window->setMovable(false);
    drag({250, 210}, {300, 260});
    EXPECT_EQ(window->getPosition(), sf::Vector2f(200, 200));
}

TEST_F(WindowEventTest, TitleBarFlipsBelowTheTopEdgeAndPositionIsRestricted) {
    window->setPosition(100, 20);
    // Kept for comparison: when the bar changes sides, the content must not jump on the screen.
    const sf::Vector2f contentOffset = absolutePosition(window->getContentPanel()) - window->getPosition();
    // The pointer goes up by 30, so y becomes 20 - 30 = -10. A bar on top would now be partly out
    // of reach, so it moves to the bottom of the frame, at 150 - 20 = 130.
    drag({150, 30}, {150, 0});
    EXPECT_EQ(window->getPosition(), sf::Vector2f(100, -10));
    EXPECT_TRUE(window->isTitleBarDown());
    EXPECT_EQ(window->getTitlebar().getPosition(), sf::Vector2f(0, 130));
    EXPECT_EQ(absolutePosition(window->getContentPanel()) - window->getPosition(), contentOffset);
    // With the bar below, the content starts 4 below the frame's top instead of 22. The origin
    // makes up the difference of 18.
    EXPECT_EQ(window->getWindowOrigin(), sf::Vector2f(0, 18));

    // The bar now hangs below the frame: its top is at y = -10 + 18 + 130.
    drag({150, 140}, {150, 180});
    EXPECT_EQ(window->getPosition(), sf::Vector2f(100, 30));
    EXPECT_FALSE(window->isTitleBarDown());
    EXPECT_EQ(absolutePosition(window->getContentPanel()) - window->getPosition(), contentOffset);

    // Out to the left, 8 units of the title bar stay inside; the bottom keeps the bar's height.
    drag({150, 40}, {-600, 900});
    // The pointer asks for far more than is allowed. The title bar is 200 - 36 = 164 wide, so x =
    // -156 leaves 164 - 156 = 8 of it in view. The window is 480 high, so y stops at 460 with the
    // 20-unit bar still visible.
    EXPECT_EQ(window->getPosition(), sf::Vector2f(8 - 162 - 2, 480 - 20));
}

TEST_F(WindowEventTest, ResizedByEdgesAndCorners) {
    window->setPosition(200, 200);
    // Both the position and the size change: 10 to the left and up makes the frame 10 larger each
    // way, and the bottom-right corner stays at (400, 350).
    drag({201, 201}, {191, 191});  // top-left corner
    EXPECT_EQ(window->getRect(), sf::FloatRect(190, 190, 210, 160));
    drag({191, 270}, {181, 250});  // left edge: only x
    EXPECT_EQ(window->getRect(), sf::FloatRect(180, 190, 220, 160));
    drag({399, 349}, {409, 359});  // bottom-right corner: the position stays
    EXPECT_EQ(window->getRect(), sf::FloatRect(180, 190, 230, 170));
    // The pointer asks for a frame only 11 high. The minimum content height of 30 plus 26 for the
    // frame stops it at 56.
    drag({300, 359}, {300, 200});  // bottom edge up, stopped by the minimum height
    EXPECT_EQ(window->getRect(), sf::FloatRect(180, 190, 230, 30 + 26));

    // 200 x 100 already has the ratio 2, so switching the proportions on has nothing to correct
    // and the drag starts from known numbers.
    window->setContentSize(200, 100);
    window->setAspectRatio(2);
    window->setProportional(true);
    const sf::FloatRect before = window->getRect();
    // The far edges are exclusive, so one unit is taken off to press inside the corner.
    const sf::Vector2i corner(static_cast<int>(before.left + before.width - 1),
                              static_cast<int>(before.top + before.height - 1));
    drag(corner, corner + sf::Vector2i(30, 0));
    // The content (230, 100) projected onto the line of ratio 2 is (224, 112).
    EXPECT_NEAR(window->getContentSize().x, 224, 1e-3);
    EXPECT_NEAR(window->getContentSize().y, 112, 1e-3);
    EXPECT_EQ(window->getPosition(), sf::Vector2f(before.left, before.top));
}

TEST_F(WindowEventTest, NotANumberRatioEndsTheDrag) {
    // The drag must end normally even though the size becomes NaN, a value that differs from
    // itself and so looks like a new size whenever it is set.
    window->setProportional(true);
    window->setAspectRatio(std::numeric_limits<float>::quiet_NaN());
    drag({299, 249}, {320, 260});
    EXPECT_TRUE(std::isnan(window->getSize().x));
    EXPECT_FALSE(window->getResizeOverlay().isResizing());
}

TEST_F(WindowEventTest, CloseHidesAndPlusDoesNothing) {
    const sf::FloatRect before = window->getRect();
    // Pressing and releasing at one spot makes a click. The maximize button covers x = 262 to 282
    // here and the close button 280 to 300.
    drag({100 + 200 - 30, 110}, {100 + 200 - 30, 110});  // "+"
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getRect(), before);
    drag({100 + 200 - 10, 110}, {100 + 200 - 10, 110});  // "x"
    EXPECT_FALSE(window->isVisible());
    // Closing just hides: the window keeps its parent and its rectangle, so making it visible
    // again brings it back as it was.
    EXPECT_EQ(window->getParent(), &interface->getRootContainer());
    EXPECT_EQ(window->getRect(), before);
}

TEST_F(WindowEventTest, MiddlePressSendsTheWindowBack) {
    auto other = std::make_shared<guitest::ColorWidget>();
    other->setRect(0, 0, 50, 50);
    interface->getRootContainer().add(other);
    auto& root = interface->getRootContainer();
    window->sendToFront();
    // A higher index means further to the front. The other widget lies at 0 to 50, away from the
    // press, so the window's own title bar receives it and the order is what changes.
    ASSERT_GT(root.findWidget(*window), root.findWidget(*other));
    drag({150, 110}, {150, 110}, 2);
    EXPECT_LT(root.findWidget(*window), root.findWidget(*other));
}

}  // namespace
