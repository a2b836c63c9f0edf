/*
 * Exercises a container as its children are added, hidden, removed and destroyed, sometimes from
 * inside their own callbacks. The routing tests fire mouse events into a container whose two
 * children append to one log, which is compared with an expected string. The batching tests
 * rebuild the triangles through freshChildren and freshTriangles, which call each other for nested
 * containers, and compare them with the container's vertex buffer. The pixel tests render into a
 * texture and read it back to check layering and clipping. The buffer and the picture are current
 * only after a repaint.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/Error.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/Container.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/VertexClipping.h"

namespace {

using gui3::Container;
using gui3::MouseEvent;
using gui3::StateEvent;
using gui3::Widget;
using guitest::ColorWidget;

// Used both by the containers under test and by the rebuild, so equal trees give equal vertices.
// At namespace scope it outlives the widgets that point to it.
const gui3::Renderer plainRenderer;

// A type without its own case appears as "?" in the log, so an unexpected event makes the
// comparison fail visibly.
std::string typeName(MouseEvent::Type type) {
    switch (type) {
        case MouseEvent::Click:
            return "Click";
        case MouseEvent::Press:
            return "Press";
        case MouseEvent::Release:
            return "Release";
        case MouseEvent::Move:
            return "Move";
        case MouseEvent::Enter:
            return "Enter";
        case MouseEvent::Leave:
            return "Leave";
        case MouseEvent::WheelVertical:
            return "Wheel";
        default:
            return "?";
    }
}

// The position is in the coordinates of the container that the event is fired into, not of a
// child.
MouseEvent mouseAt(MouseEvent::Type type, float x, float y, MouseEvent::Button button = MouseEvent::Left) {
    MouseEvent event;
    event.type = type;
    event.position = {x, y};
    event.button = button;
    return event;
}

// A 100 x 100 container with child A on the left half and B on the right half; each
// child logs what reaches it in its own coordinates.
class RoutingTest : public ::testing::Test {
protected:
    // The scene is set up in the constructor and not in SetUp, so an object created directly by a
    // test, as RoutingTable does, is ready for use without gtest.
    RoutingTest() {
        container.setSize(100, 100);
        a.setRect(0, 0, 50, 100);
        b.setRect(50, 0, 50, 100);
        b.setZPosition(1);  // A stays where it is when a left press raises it
        for (auto [widget, name] : {std::pair{&a, "A"}, std::pair{&b, "B"}}) {
            container.addWidget(*widget);
            widget->addMouseCallback(
                [this, name](MouseEvent event) {
                    log += std::string(log.empty() ? "" : " ") + name + ":" + typeName(event.type);
                    // Enter and Leave are logged without a position. For the others only x is
                    // written, cut to an integer, so a move at x 60 shows as 10 in B, which starts
                    // at 50.
                    if (event.type != MouseEvent::Leave && event.type != MouseEvent::Enter) {
                        log += "@" + std::to_string(static_cast<int>(event.position.x));
                    }
                },
                0x7fffffff, 0);
        }
    }

    std::string log;  // first: the children still log while the container goes
    Container container;
    Widget a, b;
};

// A scene that a test can create itself: TestBody is pure virtual in gtest, so it needs a body,
// and the using declarations open up the protected members.
class RoutingCase : public RoutingTest {
public:
    void TestBody() override {}
    using RoutingTest::container;
    using RoutingTest::log;
};

TEST_F(RoutingTest, RoutingTable) {
    using T = MouseEvent;
    struct Case {
        const char* name;
        std::vector<MouseEvent> events;
        const char* expected;
    };
    // A press captures the pointer. In the drag row B gets its own Move@10 and Enter, yet A still
    // receives Move@60 and Release@60 in its own coordinates, and no Click follows because the
    // release is not over A.
    const Case cases[] = {
        {"move onto a child: Move before Enter", {mouseAt(T::Move, 10, 5)}, "A:Move@10 A:Enter"},
        {"press and release on one child: Release then Click",
         {mouseAt(T::Press, 10, 5), mouseAt(T::Release, 12, 5)},
         "A:Press@10 A:Release@12 A:Click@12"},
        {"press A, drag over B, release over B",
         {mouseAt(T::Move, 10, 5), mouseAt(T::Press, 10, 5), mouseAt(T::Move, 60, 5),
          mouseAt(T::Release, 60, 5)},
         "A:Move@10 A:Enter A:Press@10 A:Leave B:Move@10 B:Enter A:Move@60 A:Release@60"},
        {"release without a press is dropped", {mouseAt(T::Release, 10, 5)}, ""},
        {"wheel reaches the child under the pointer alone", {mouseAt(T::WheelVertical, 70, 5)}, "B:Wheel@20"},
        {"leave reaches the mouse-over child",
         {mouseAt(T::Move, 70, 5), mouseAt(T::Leave, 200, 5)},
         "B:Move@20 B:Enter B:Leave"},
        {"enter alone changes nothing", {mouseAt(T::Enter, 10, 5)}, ""},
        {"outside every child", {mouseAt(T::Move, 150, 5), mouseAt(T::Press, 150, 5)}, ""},
    };
    for (const Case& c : cases) {
        // A new scene for each row, so that hover and press state from one row cannot change the
        // next.
        RoutingCase scene;
        for (const MouseEvent& event : c.events) scene.container.fireMouseEvent(event);
        EXPECT_EQ(scene.log, c.expected) << c.name;
    }
}

TEST_F(RoutingTest, LeftPressFocusesAndRaisesOtherButtonsOnlyCapture) {
    // Children are raised only among equal z positions, so B goes down to A's level to let A pass
    // it.
    b.setZPosition(0);
    container.fireMouseEvent(mouseAt(MouseEvent::Press, 10, 5, MouseEvent::Right));
    EXPECT_EQ(container.getMouseDownWidget(MouseEvent::Right), &a);
    EXPECT_EQ(container.getFocusedWidget(), nullptr);
    // Index 0 is the back, so the right press has left A behind B.
    EXPECT_EQ(container.findWidget(a), 0u);
    container.fireMouseEvent(mouseAt(MouseEvent::Press, 10, 5, MouseEvent::Left));
    EXPECT_EQ(container.getFocusedWidget(), &a);
    EXPECT_EQ(container.findWidget(a), 1u);
    container.fireMouseEvent(mouseAt(MouseEvent::Release, 10, 5, MouseEvent::Left));
    EXPECT_EQ(container.getMouseDownWidget(MouseEvent::Left), nullptr);
    // Capture is kept per button: the left release ends only the left one, and the right press
    // from the start still holds.
    EXPECT_EQ(container.getMouseDownWidget(MouseEvent::Right), &a);
}

TEST_F(RoutingTest, HidingOrRemovingTheChildUnderThePointer) {
    Widget under;
    under.setRect(0, 0, 50, 100);
    // Lies in the same place as A but behind it, ready to become the widget under the pointer once
    // A is hidden.
    under.setZPosition(-1);
    container.addWidget(under);
    container.fireMouseEvent(mouseAt(MouseEvent::Enter, 10, 5));
    container.fireMouseEvent(mouseAt(MouseEvent::Move, 10, 5));
    log.clear();
    // Hiding sends Leave at once and picks the next widget at the last known pointer position,
    // with no new mouse event. The new one has no callback, so the log shows A alone.
    a.setVisible(false);
    EXPECT_EQ(log, "A:Leave");
    EXPECT_EQ(container.getMouseOverWidget(), &under);
    a.setVisible(true);
    log.clear();
    // A must be visible and focused before the removal, or the missing FocusLost event would prove
    // nothing.
    a.acquireFocus();
    int focusEvents = 0;
    a.addStateCallback([&](StateEvent) { ++focusEvents; }, StateEvent::FocusLost, 0);
    container.removeWidget(a);
    EXPECT_EQ(log, "");  // removed silently
    EXPECT_EQ(focusEvents, 0);
    // The focus is still cleared, so the container does not go on pointing at a widget it no
    // longer holds.
    EXPECT_EQ(container.getFocusedWidget(), nullptr);
}

TEST(ContainerTest, AddingRefusesChildrenAncestorsAndItself) {
    Container outer, inner;
    // The three refusals that follow are a duplicate, an ancestor, which would close a loop in the
    // tree, and the container itself. None of them changes the parent.
    EXPECT_TRUE(outer.addWidget(inner));
    EXPECT_FALSE(outer.addWidget(inner));
    EXPECT_FALSE(inner.addWidget(outer));
    EXPECT_FALSE(inner.addWidget(inner));
    EXPECT_EQ(inner.getParent(), &outer);
    Container other;
    Widget child;
    inner.addWidget(child);
    // A child held elsewhere is moved and not refused: it leaves its old container and gets the
    // new parent in one call.
    EXPECT_TRUE(other.addWidget(child));
    EXPECT_FALSE(inner.isWidgetContained(child));
    EXPECT_EQ(child.getParent(), &other);
}

TEST(ContainerTest, ZOrder) {
    Container container;
    Widget first, second, back;
    back.setZPosition(-1);
    container.addWidget(first);
    container.addWidget(second);
    container.addWidget(back);
    // The list runs from back to front. The widget with z -1 comes first although it was added
    // last.
    EXPECT_EQ(container.getContainedWidgets(), (std::vector<Widget*>{&back, &first, &second}));
    back.setZPosition(0);  // in front of the equal ones
    EXPECT_EQ(container.getContainedWidgets(), (std::vector<Widget*>{&first, &second, &back}));
    back.sendToBack();
    EXPECT_EQ(container.getContainedWidgets(), (std::vector<Widget*>{&back, &first, &second}));
    first.sendToFront();
    EXPECT_EQ(container.getContainedWidgets(), (std::vector<Widget*>{&back, &second, &first}));
    // Moving an index onto itself changes nothing.
    container.moveWidget(1, 1);
    // With three children the last valid index is 2. The refused move must also leave the order as
    // it was.
    EXPECT_THROW(container.moveWidget(0, 3), Error);
    EXPECT_EQ(container.getContainedWidgets(), (std::vector<Widget*>{&back, &second, &first}));
}

TEST(ContainerTest, TicksWalkTheChildrenPresentAndLive) {
    Container container;
    // The optional keeps its storage, so the widget built by the second emplace has the same
    // address as the one destroyed.
    std::optional<Widget> victim;
    victim.emplace();
    Widget first, last;
    std::string trace;
    Widget* added = nullptr;
    // The trace letter is added on each tick, but the swap happens only on the first, since added
    // is set from then on.
    first.addTickCallback(
        [&] {
            trace += "f";
            if (added != nullptr) return;
            // Destroyed and rebuilt at the same address: the new child is not the old entry.
            victim.reset();
            victim.emplace();
            victim->addTickCallback([&] { trace += "v"; }, 0);
            // Puts the new child behind last in the list, at the end of the walk that is running.
            container.addWidget(*victim);
            added = &*victim;
        },
        0);
    container.addWidget(first);
    container.addWidget(*victim);
    container.addWidget(last);
    last.addTickCallback([&] { trace += "l"; }, 0);
    container.fireTick();
    // Neither the destroyed child nor its replacement runs in this walk; a child added during a
    // tick waits for the next one.
    EXPECT_EQ(trace, "fl");
    ASSERT_EQ(added, &*victim);
    trace.clear();
    container.fireTick();
    EXPECT_EQ(trace, "flv");
}

TEST(ContainerTest, ATickThatDestroysTheContainerEndsTheWalk) {
    // Held by pointer so that the callback of the first child can destroy the container while
    // fireTick is still running on it.
    auto container = std::make_unique<Container>();
    Widget first, second;
    int secondTicks = 0;
    first.addTickCallback([&] { container.reset(); }, 0);
    second.addTickCallback([&] { ++secondTicks; }, 0);
    container->addWidget(first);
    container->addWidget(second);
    container->fireTick();
    EXPECT_EQ(container, nullptr);
    // The second child is still alive, but the walk must stop because its container is gone.
    EXPECT_EQ(secondTicks, 0);
    // Children are not owned: they survive the container, which clears their parent pointer as it
    // goes.
    EXPECT_EQ(first.getParent(), nullptr);
}

// The triangles a container should hold, built from scratch.
std::vector<sf::Vertex> freshTriangles(const Widget& widget);

// Invisible children add nothing, and complex ones are left out because they have no vertices in
// the parent's buffer. The rest are appended from back to front, the order in which they must be
// painted.
std::vector<sf::Vertex> freshChildren(const Container& container) {
    std::vector<sf::Vertex> result;
    for (Widget* child : container.getContainedWidgets()) {
        if (!child->isVisible() || child->isComplex()) continue;
        std::vector<sf::Vertex> placed = freshTriangles(*child);
        for (sf::Vertex& vertex : placed)
            vertex.position = child->getTransform().transformPoint(vertex.position);
        // Clipping follows the transform because the base rectangle is in the container's own
        // coordinates. Triangles of a nested container, already cut to its edge, are cut once more
        // here.
        if (container.isClippingWidgets()) clipVertices(placed, container.getBaseRect());
        result.insert(result.end(), placed.begin(), placed.end());
    }
    return result;
}

// Any widget that is not a container is taken to be a plain red rectangle over its base area, so
// tests that compare against this must use red leaves.
std::vector<sf::Vertex> freshTriangles(const Widget& widget) {
    if (const auto* container = dynamic_cast<const Container*>(&widget)) return freshChildren(*container);
    gui3::VertexBuffer buffer;
    gui3::Canvas canvas(buffer, &plainRenderer);
    plainRenderer.addPrimitive(canvas, gui3::primitives::Gradient(widget.getBaseRect(), sf::Color::Red));
    return buffer.getVertices();
}

// Compares exactly and in order, so triangles that are right but painted in another order also
// count as a difference. Texture coordinates are not looked at.
bool sameVertices(const std::vector<sf::Vertex>& a, const std::vector<sf::Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].position != b[i].position || a[i].color != b[i].color) return false;
    }
    return true;
}

TEST(ContainerTest, RandomChangesMatchAFreshRebuild) {
    // A fixed seed repeats the same changes on each run, so the step number in a failure message
    // is enough to find the case again.
    std::mt19937 random(42);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Gives -10 to 109, so positions may lie partly outside the 100 x 100 root and sizes may be
    // negative.
    const auto coordinate = [&] { return static_cast<float>(pick(120)) - 10.f; };
    Container root;
    root.setRendererOverride(&plainRenderer);
    root.setSize(100, 100);
    std::vector<std::unique_ptr<Container>> containers;
    std::vector<std::unique_ptr<ColorWidget>> leaves;
    for (int i = 0; i < 3; ++i) {
        containers.push_back(std::make_unique<Container>());
        containers.back()->setRect(coordinate(), coordinate(), 60, 60);
    }
    for (int i = 0; i < 10; ++i) leaves.push_back(std::make_unique<ColorWidget>(sf::Color::Red));
    std::vector<Widget*> all;
    for (auto& c : containers) all.push_back(c.get());
    for (auto& l : leaves) all.push_back(l.get());
    // Draws 0 to 2 for one of the nested containers and 3 for the root.
    const auto anyContainer = [&]() -> Container& {
        const int i = pick(4);
        return i == 3 ? root : *containers[static_cast<std::size_t>(i)];
    };
    for (int step = 0; step < 400; ++step) {
        Widget& widget = *all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
        switch (pick(7)) {
            case 0:
                // The result is ignored on purpose: the pick may be the widget itself, one of its
                // descendants or its present parent, and then the call is refused. Otherwise the
                // widget may move over from another container.
                anyContainer().addWidget(widget);
                break;
            case 1:
                if (widget.getParent()) widget.getParent()->removeWidget(widget);
                break;
            case 2:
                widget.setPosition(coordinate(), coordinate());
                break;
            case 3:
                widget.setVisible(!widget.isVisible());
                break;
            case 4:
                widget.setCustomTransform(sf::Transform().rotate(static_cast<float>(pick(4) * 30)));
                break;
            case 5:
                widget.setZPosition(pick(3));
                break;
            case 6:
                // Two changes in one step: the clipping of some container and the size of the
                // chosen widget, which need not be related.
                anyContainer().setClippingWidgets(pick(2) == 0);
                widget.setSize(coordinate(), coordinate());
                break;
        }
        // Repaints only on request, so a change that fails to reach the root's flag shows up as
        // outdated vertices in the comparison below.
        if (root.isRepaintNeeded()) root.performRepaint();
        ASSERT_TRUE(sameVertices(root.getVertexBuffer().getVertices(), freshChildren(root)))
            << "step " << step;
    }
}

// A red widget whose next repaint takes a widget (a sibling or itself) out of its parent.
class RemovingWidget : public ColorWidget {
public:
    RemovingWidget() : ColorWidget(sf::Color::Red) {}
    Widget* victim = nullptr;

protected:
    // Paints first and removes afterwards, so the widget has already produced its triangles when
    // the parent's list of children changes during the repaint.
    void onRepaint(gui3::Canvas& canvas) override {
        ColorWidget::onRepaint(canvas);
        if (victim && victim->getParent()) victim->getParent()->removeWidget(*victim);
        // Cleared so that one assignment removes at most one widget and later repaints leave the
        // tree alone.
        victim = nullptr;
    }
};

TEST(ContainerTest, ARepaintThatRemovesAWidgetKeepsTheSectionsInStep) {
    for (const char* which : {"earlier", "itself", "later"}) {
        SCOPED_TRACE(which);
        Container root;
        root.setRendererOverride(&plainRenderer);
        root.setSize(100, 100);
        root.setClippingWidgets(false);
        // The earlier sibling holds more triangles than the remover, so a stale offset shows.
        Container before;
        ColorWidget inner1(sf::Color::Red), inner2(sf::Color::Red), after(sf::Color::Red);
        RemovingWidget remover;
        before.setRect(0, 0, 10, 10);
        inner1.setRect(0, 0, 5, 5);
        inner2.setRect(5, 5, 5, 5);
        before.addWidget(inner1);
        before.addWidget(inner2);
        remover.setRect(20, 0, 10, 10);
        after.setRect(40, 0, 10, 10);
        for (Widget* widget :
             {static_cast<Widget*>(&before), static_cast<Widget*>(&remover), static_cast<Widget*>(&after)})
            root.addWidget(*widget);
        // No victim is set yet, so this pass fills the buffer with all three children and gives
        // the next one existing sections to update.
        root.performRepaint();
        const std::string victim = which;
        remover.victim = victim == "earlier"  ? static_cast<Widget*>(&before)
                         : victim == "itself" ? static_cast<Widget*>(&remover)
                                              : static_cast<Widget*>(&after);
        // The colour stays the same; the calls serve to request repaints. The widget after the
        // remover is included so that one more section is written once the list has changed.
        remover.setColor(sf::Color::Red);
        after.setColor(sf::Color::Red);
        ASSERT_NO_THROW(root.performRepaint());
        // Whichever position the victim had, two of the three children remain.
        EXPECT_EQ(root.getContainedWidgets().size(), 2u);
        EXPECT_TRUE(sameVertices(root.getVertexBuffer().getVertices(), freshChildren(root)));
    }
}

// Clipping interpolates colours and may round a channel down a little.
::testing::AssertionResult near(sf::Color actual, sf::Color expected) {
    // Widens to int before subtracting, so the difference can be negative. Up to 3 steps per
    // channel are accepted, and alpha is not compared.
    const auto close = [](sf::Uint8 a, sf::Uint8 b) { return std::abs(int{a} - int{b}) <= 3; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << int{actual.r} << "," << int{actual.g} << "," << int{actual.b};
}

class ContainerPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target.create(120, 120));
        gltest::pinLoadedDrivers();
        root.setRendererOverride(&plainRenderer);
        root.setSize(120, 120);
        // Clipping is off for the root, so only a container that a test adds, or a test that turns
        // it on, cuts anything.
        root.setClippingWidgets(false);
    }

    // Renders the root directly, without an interface, and so has to do the pending repaint itself
    // before onRender.
    sf::Image draw() {
        if (root.isRepaintNeeded()) root.performRepaint();
        target.clear(sf::Color::Black);
        root.onRender(target, sf::RenderStates::Default);
        target.display();
        return target.getTexture().copyToImage();
    }

    // The caller must hold on to the returned pointer while the widget is shown, because a
    // container does not own its children.
    std::unique_ptr<ColorWidget> colored(sf::Color color, sf::FloatRect rect) {
        auto widget = std::make_unique<ColorWidget>(color);
        widget->setRect(rect);
        return widget;
    }

    sf::RenderTexture target;
    Container root;
};

TEST_F(ContainerPixelTest, SimpleComplexSimpleLayering) {
    const auto red = colored(sf::Color::Red, {0, 0, 60, 60});
    const auto green = colored(sf::Color::Green, {20, 20, 60, 60});
    const auto blue = colored(sf::Color::Blue, {40, 40, 60, 60});
    // Makes the middle widget draw on its own, so the batch has to be split around it to keep red
    // below and blue above.
    green->setComplexOverride(true);
    for (Widget* widget : {static_cast<Widget*>(red.get()), static_cast<Widget*>(green.get()),
                           static_cast<Widget*>(blue.get())}) {
        root.addWidget(*widget);
    }
    EXPECT_TRUE(root.isComplex());
    // A complex child takes no room in the shared vertex buffer.
    EXPECT_EQ(root.getWidgetVertexBufferSize(*green), 0u);
    const sf::Image pixels = draw();
    EXPECT_TRUE(near(pixels.getPixel(10, 10), sf::Color::Red));
    EXPECT_TRUE(near(pixels.getPixel(30, 30), sf::Color::Green));
    // All three squares overlap at (50, 50), so blue on top shows that the widget behind the split
    // is drawn last. (30, 30) has only red and green, and (75, 30) only green.
    EXPECT_TRUE(near(pixels.getPixel(50, 50), sf::Color::Blue));
    EXPECT_TRUE(near(pixels.getPixel(75, 30), sf::Color::Green));
    EXPECT_TRUE(near(pixels.getPixel(110, 10), sf::Color::Black));
    // Green goes back into the batch, and the picture must stay the same.
    green->setComplexOverride(false);
    EXPECT_FALSE(root.isComplex());
    const sf::Image batched = draw();
    EXPECT_TRUE(near(batched.getPixel(30, 30), sf::Color::Green));
    EXPECT_TRUE(near(batched.getPixel(50, 50), sf::Color::Blue));
}

TEST_F(ContainerPixelTest, ChildrenAreClippedAtTheContainersEdge) {
    Container box;
    // Covers pixels 10 to 59 on both axes. The red child, at x 30 inside the box, starts at 40 and
    // would reach 80 without clipping.
    box.setRect(10, 10, 50, 50);
    root.addWidget(box);
    const auto simple = colored(sf::Color::Red, {30, 0, 40, 20});
    const auto complex = colored(sf::Color::Green, {30, 30, 40, 40});
    // Has the box clip one child inside the vertex batch and one drawn apart from it, and both
    // must end at the same pixel.
    complex->setComplexOverride(true);
    box.addWidget(*simple);
    box.addWidget(*complex);
    const sf::Image pixels = draw();
    EXPECT_TRUE(near(pixels.getPixel(45, 15), sf::Color::Red));
    // The last column inside the box, with 60 as the first one outside.
    EXPECT_TRUE(near(pixels.getPixel(59, 15), sf::Color::Red));
    EXPECT_TRUE(near(pixels.getPixel(60, 15), sf::Color::Black));
    EXPECT_TRUE(near(pixels.getPixel(59, 59), sf::Color::Green));
    EXPECT_TRUE(near(pixels.getPixel(60, 50), sf::Color::Black));
    EXPECT_TRUE(near(pixels.getPixel(50, 60), sf::Color::Black));
    box.setClippingWidgets(false);
    const sf::Image unclipped = draw();
    // At x 65 both children lie past the box's edge, so they appear only with clipping off.
    EXPECT_TRUE(near(unclipped.getPixel(65, 15), sf::Color::Red));
    EXPECT_TRUE(near(unclipped.getPixel(65, 65), sf::Color::Green));
}

TEST_F(ContainerPixelTest, AbsurdTransformsClipWithoutOverflow) {
    root.setClippingWidgets(true);
    const auto complex = colored(sf::Color::Green, {0, 0, 60, 60});
    complex->setComplexOverride(true);
    root.addWidget(*complex);
    // onRender is called directly below, without draw(), so the pending repaint has to be done
    // here.
    if (root.isRepaintNeeded()) root.performRepaint();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The huge scale and shift give clip boxes far outside the range of an int, and the last
    // transform gives NaN edges. No pixel is checked in the loop; each render only has to come
    // through.
    for (const sf::Transform& transform :
         {sf::Transform().scale(1e30f, 1e30f), sf::Transform().translate(-1e30f, 1e30f),
          sf::Transform(nan, 0, 0, 0, nan, 0, 0, 0, 1)}) {
        target.clear(sf::Color::Black);
        sf::RenderStates states;
        states.transform = transform;
        root.onRender(target, states);
    }
    // A normal draw afterwards must show the widget again, so none of the extreme clips may stay
    // active.
    EXPECT_TRUE(near(draw().getPixel(30, 30), sf::Color::Green));
}

}  // namespace
