/*
 * Pins down how widgets report changes, combine transforms, pass focus and repaint requests
 * through their parents, and run callbacks and deferred calls, and how a mouse monitor builds its
 * state from fired events. Plain tests use widgets without an application, while the fixture
 * supplies an application and an interface whose root container connects widgets to it. Callbacks
 * mostly append to a log or a string, so the expected value states both which calls happened and
 * in what order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui3/core/Container.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/MouseMonitor.h"

namespace {

using gui3::Container;
using gui3::MouseEvent;
using gui3::StateEvent;
using gui3::Widget;

// The state events a widget receives, as their bit values.
struct StateLog {
    // The callback keeps the address of this log, so the log must not be copied or moved, and the
    // widget must fire nothing more once the log is gone. The mask has bits 0 to 30 set and so
    // lets through event types that use any of them.
    explicit StateLog(Widget& widget) {
        widget.addStateCallback([this](StateEvent event) { types.push_back(event.type); }, 0x7fffffff, 5);
    }
    // Hands out the collected events and leaves an empty list, so each check sees just what
    // happened since the previous call.
    std::vector<int> take() { return std::exchange(types, {}); }
    std::vector<int> types;
};

// Given as an override to widgets that are painted without belonging to an application.
const gui3::Renderer plainRenderer;

TEST(WidgetTest, GeometrySettersFireOnlyOnChange) {
    Widget widget;
    widget.setRendererOverride(&plainRenderer);
    StateLog log(widget);
    // Both kinds of repaint are done first so that the flags start clear. The setters below then
    // repeat the initial zeros and must neither fire nor raise a flag.
    widget.performRepaint();
    widget.performWeakRepaint();
    widget.setPosition(0, 0);
    widget.setSize(0, 0);
    EXPECT_TRUE(log.take().empty());
    EXPECT_FALSE(widget.isWeakRepaintNeeded());

    widget.setPosition(3, 4);
    EXPECT_EQ(log.take(), std::vector<int>{StateEvent::Moved});
    // Moving asks for the weak repaint alone: the widget's own picture is unchanged, just its
    // place.
    EXPECT_TRUE(widget.isWeakRepaintNeeded());
    EXPECT_FALSE(widget.isRepaintNeeded());

    // Position and size are compared separately. Here (3, 4) stays and just the size differs; the
    // next call changes both, and Moved comes before Resized.
    widget.setRect(3, 4, 10, 10);
    EXPECT_EQ(log.take(), std::vector<int>{StateEvent::Resized});
    widget.setRect(1, 1, 5, 5);
    EXPECT_EQ(log.take(), (std::vector<int>{StateEvent::Moved, StateEvent::Resized}));

    // NaN is unequal to itself, so setting the same NaN size twice counts as a change both times.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    widget.setSize(nan, 1);
    widget.setSize(nan, 1);
    EXPECT_EQ(log.take(), (std::vector<int>{StateEvent::Resized, StateEvent::Resized}));

    // The identity is already in effect on a new widget, so setting it counts as no change.
    widget.setCustomTransform(sf::Transform::Identity);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(widget.getCustomTransform(), sf::Transform::Identity);
}

TEST(WidgetTest, TransformsCombinePositionCustomAndInternal) {
    Widget widget;
    widget.setPosition(10, 20);
    widget.setCustomTransform(sf::Transform::Identity);
    widget.setInternalTransform(sf::Transform().scale(2, 2));
    // The internal transform acts first: (1, 1) is scaled to (2, 2), then the position moves it to
    // (12, 22). With the position applied first the result would be (22, 42).
    EXPECT_EQ(widget.getTransform().transformPoint(1, 1), sf::Vector2f(12, 22));
    EXPECT_EQ(widget.getInverseTransform().transformPoint(12, 22), sf::Vector2f(1, 1));
    // The inverse has already been asked for, so this change must also show in the next inverse:
    // 12 + 100 = 112 has to map back to 1.
    widget.setCustomTransform(sf::Transform().translate(100, 0));
    EXPECT_EQ(widget.getTransform().transformPoint(1, 1), sf::Vector2f(112, 22));
    EXPECT_EQ(widget.getInverseTransform().transformPoint(112, 22), sf::Vector2f(1, 1));
    // A singular transform has the identity as its inverse.
    widget.setInternalTransform(sf::Transform().scale(0, 0));
    EXPECT_EQ(widget.getInverseTransform(), sf::Transform::Identity);
}

TEST(WidgetTest, HitTestIsHalfOpenAndFollowsNegativeSizes) {
    struct Case {
        sf::Vector2f size, point;
        bool inside;
    };
    // A size of 10 covers 0 up to but not including 10. A size of -10 covers -10 up to but not
    // including 0, so -10 is inside and 0 is outside. A zero width covers nothing, not even its
    // own edge.
    const Case cases[] = {
        {{10, 10}, {0, 0}, true},       {{10, 10}, {10, 5}, false}, {{10, 10}, {9.9f, 9.9f}, true},
        {{10, 10}, {-0.1f, 5}, false},  {{-10, 10}, {-5, 5}, true}, {{-10, 10}, {0, 5}, false},
        {{-10, -10}, {-10, -10}, true}, {{0, 10}, {0, 5}, false},
    };
    for (const Case& c : cases) {
        Widget widget;
        widget.setSize(c.size);
        EXPECT_EQ(widget.testMouseOver(c.point), c.inside)
            << c.size.x << "," << c.size.y << " @ " << c.point.x;
    }
}

TEST(WidgetTest, FocusChain) {
    Container root, middle;
    Widget leaf, sibling;
    root.addWidget(middle);
    middle.addWidget(leaf);
    middle.addWidget(sibling);
    // A container without a parent counts as focused, which gives the chain of focused children
    // its starting point.
    EXPECT_TRUE(root.isFocused());

    // Sets the link in the direct parent and goes no higher. Being focused needs an unbroken chain
    // of such links from the top down.
    leaf.acquireFocus();
    EXPECT_EQ(middle.getFocusedWidget(), &leaf);
    EXPECT_FALSE(leaf.isFocused());  // middle is not root's focused child

    std::vector<int> leafEvents;
    leaf.addStateCallback([&](StateEvent event) { leafEvents.push_back(event.type); },
                          StateEvent::FocusGained | StateEvent::FocusLost, 0);
    // Unlike acquireFocus, this climbs the parents and sets the link at each focusable level, so
    // middle becomes root's focused child as well.
    sibling.stealFocus();
    EXPECT_EQ(root.getFocusedWidget(), &middle);
    EXPECT_TRUE(sibling.isFocused());
    // Taken from leaf while middle was not focused: no event; middle's own gain reached only sibling.
    EXPECT_TRUE(leafEvents.empty());
    // The chain down to middle now holds, so changing middle's focused child takes effect at once
    // and leaf gets its event.
    leaf.acquireFocus();
    EXPECT_EQ(leafEvents, std::vector<int>{StateEvent::FocusGained});

    middle.setFocusable(false);
    Widget other;
    root.addWidget(other);
    other.acquireFocus();
    leaf.stealFocus();  // passes over the non-focusable middle
    EXPECT_EQ(root.getFocusedWidget(), &other);
    EXPECT_FALSE(leaf.isFocused());

    // Turning focusable off clears focus only where the chain holds.
    leaf.setFocusable(false);
    // leaf was not really focused, because root's focus is on other, so middle keeps its link to
    // leaf. In the next step the chain does hold, and root's link is cleared.
    EXPECT_EQ(middle.getFocusedWidget(), &leaf);
    other.setFocusable(false);
    EXPECT_EQ(root.getFocusedWidget(), nullptr);
}

TEST(WidgetTest, RepaintRequestsCoalesce) {
    Container parent;
    parent.setRendererOverride(&plainRenderer);
    Widget child;
    parent.addWidget(child);
    // Painting a container paints its visible tree, so the flags of parent and child are cleared
    // together.
    parent.performRepaint();
    EXPECT_FALSE(child.isRepaintNeeded());
    EXPECT_FALSE(parent.isRepaintNeeded());
    // An invisible container clears its own flag and leaves its children's alone.
    parent.setVisible(false);
    // The request climbs even though the parent is invisible. It does so because the child's flag
    // goes from clear to set; a flag that is already set stops later requests at the child.
    child.repaint();
    EXPECT_TRUE(parent.isRepaintNeeded());
    parent.performRepaint();
    EXPECT_TRUE(child.isRepaintNeeded());
    child.repaint();  // still set: does not reach the parent again
    EXPECT_FALSE(parent.isRepaintNeeded());
    // A full repaint is still pending on the child, so the weaker request adds nothing and stops
    // here too.
    child.repaintWeak();
    EXPECT_FALSE(parent.isRepaintNeeded());
    // Clears the child's flag, which lets the next request climb to the parent again.
    child.performRepaint();
    child.repaint();
    EXPECT_TRUE(parent.isRepaintNeeded());
}

class AttachedTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        // Widgets below the root take their renderer from it, so attaching one changes its
        // renderer and reports RendererChanged.
        root().setRendererOverride(&app.getRenderer());
    }
    gui3::Interface::RootContainer& root() { return interface.getRootContainer(); }

    guitest::TestApplication app;
    gui3::Interface interface { &app };
};

TEST_F(AttachedTest, SetParentEventOrder) {
    Container plain;
    root().addWidget(plain);
    Widget widget;
    StateLog log(widget);
    // Two unrelated widgets without an application return the very same object, so the default
    // configuration is shared and not kept per widget.
    EXPECT_EQ(&widget.config(), &Widget().config());
    plain.addWidget(widget);
    // Listeners can depend on this order: at ApplicationChanged the resources event has already
    // been delivered, while those for configuration and renderer are still to come.
    EXPECT_EQ(log.take(), (std::vector<int>{StateEvent::ParentChanged, StateEvent::ResourcesChanged,
                                            StateEvent::ApplicationChanged, StateEvent::ConfigChanged,
                                            StateEvent::RendererChanged}));
    EXPECT_EQ(widget.getParentApplication(), &app);
    EXPECT_EQ(&widget.config(), &app.getConfig());
    EXPECT_EQ(&widget.resources(), &app.getResourceManager());

    Container other;
    root().addWidget(other);
    widget.setParent(&other);  // the link only: same application and renderer
    EXPECT_EQ(log.take(), std::vector<int>{StateEvent::ParentChanged});
    // Restores the link so that it agrees again with plain, where the widget was added; the event
    // this causes is dropped by the next line.
    widget.setParent(&plain);
    log.take();
    other.addWidget(widget);  // through null: both sequences
    EXPECT_EQ(log.take(), (std::vector<int>{StateEvent::ParentChanged, StateEvent::ResourcesChanged,
                                            StateEvent::ApplicationChanged, StateEvent::ConfigChanged,
                                            StateEvent::RendererChanged, StateEvent::ParentChanged,
                                            StateEvent::ResourcesChanged, StateEvent::ApplicationChanged,
                                            StateEvent::ConfigChanged, StateEvent::RendererChanged}));
}

TEST(WidgetCallbackTest, OrderMasksAndChangesDuringFiring) {
    Widget widget;
    std::string trace;
    // A lower order runs first, and equal orders run in the order of adding, giving c, a, b. Moved
    // matches all three masks and yields "cab"; VisibilityChanged lies outside 0x3 and yields
    // "ca"; type 0 shares no bit with any mask and yields nothing.
    widget.addStateCallback([&](StateEvent) { trace += "a"; }, 0x7fffffff, 0);
    widget.addStateCallback([&](StateEvent) { trace += "b"; }, 0x3, 0);
    widget.addStateCallback([&](StateEvent) { trace += "c"; }, 0x7fffffff, -1);
    widget.fireStateEvent(StateEvent::Moved);
    widget.fireStateEvent(StateEvent::VisibilityChanged);
    widget.fireStateEvent(static_cast<StateEvent::Type>(0));
    EXPECT_EQ(trace, "cabca");

    std::string mouse;
    CallbackManager<MouseEvent>::Handle second;
    // A firing works with the callbacks present when it began. In the first round the removed
    // second callback still runs and the new one waits, giving "12". The second round gives "13":
    // the callback added in round one runs, the one added just now waits. Removing through the
    // same handle again must do no harm.
    widget.addMouseCallback(
        [&](MouseEvent) {
            mouse += "1";
            second.remove();
            widget.addMouseCallback([&](MouseEvent) { mouse += "3"; }, 0x7fffffff, 9);
        },
        0x7fffffff, 0);
    second = widget.addMouseCallback([&](MouseEvent) { mouse += "2"; }, 0x7fffffff, 1);
    widget.fireMouseEvent({});
    EXPECT_EQ(mouse, "12");
    widget.fireMouseEvent({});
    EXPECT_EQ(mouse, "1213");
}

TEST(WidgetCallbackTest, ACallbackThatDestroysItsWidgetEndsTheFiring) {
    auto widget = std::make_unique<Widget>();
    int later = 0;
    // This callback destroys the widget along with the list being walked. The firing has to notice
    // that and stop without touching the widget again, so the second callback is not reached.
    widget->addTickCallback([&] { widget.reset(); }, 0);
    widget->addTickCallback([&] { ++later; }, 1);
    widget->fireTick();
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(later, 0);
}

TEST(WidgetCallbackTest, DestroyedChildLeavesItsParentSilently) {
    Container parent;
    int calls = 0;
    {
        // Ends its life before the parent, so its destructor must take it out of the parent's
        // list. The callback stays silent: no ParentChanged is sent from a widget being destroyed.
        Widget child;
        parent.addWidget(child);
        child.addStateCallback([&](StateEvent) { ++calls; }, 0x7fffffff, 0);
    }
    EXPECT_TRUE(parent.getContainedWidgets().empty());
    EXPECT_EQ(calls, 0);
}

TEST_F(AttachedTest, DeferredCallsHeldWhileDetachedRunOnceAttached) {
    std::string trace;
    Widget widget;
    // There is no application to queue in yet, so the widget holds both calls itself and running
    // the application's queue has no effect on them.
    widget.invokeLater([&] { trace += "a"; }, 0);
    widget.invokeLater([&] { trace += "b"; }, 0);
    app.runInvokeLaterFunctions();
    EXPECT_EQ(trace, "");
    // Attaching hands the held calls over in the order they were made. The run after the next one
    // shows that a call leaves the queue once it has run.
    root().addWidget(widget);
    app.runInvokeLaterFunctions();
    EXPECT_EQ(trace, "ab");
    app.runInvokeLaterFunctions();
    EXPECT_EQ(trace, "ab");
}

TEST_F(AttachedTest, PendingCallsOfADestroyedWidgetNeverRun) {
    int runs = 0;
    {
        // The widget dies with two calls waiting in the application's queue. They must be
        // withdrawn with it, since such calls may refer to the widget.
        Widget widget;
        root().addWidget(widget);
        widget.invokeLater([&] { ++runs; }, 0);
        widget.invokeLater([&] { ++runs; }, 0);
    }
    app.runInvokeLaterFunctions();
    EXPECT_EQ(runs, 0);
}

TEST_F(AttachedTest, RunAllRunsHeldAndPendingCallsOnce) {
    int held = 0, pending = 0;
    Widget widget;
    // The two widgets cover both places a call can wait: held by the widget while it has no
    // application, or pending in the application's queue.
    widget.invokeLater([&] { ++held; }, 0);
    Widget attached;
    root().addWidget(attached);
    attached.invokeLater([&] { ++pending; }, 0);
    widget.runAllInvokeLaterFunctions();
    attached.runAllInvokeLaterFunctions();
    EXPECT_EQ(held, 1);
    EXPECT_EQ(pending, 1);
    // Joining now must not hand over the call that was already run by hand, and the application's
    // queue must likewise skip the pending one.
    root().addWidget(widget);
    app.runInvokeLaterFunctions();
    widget.runAllInvokeLaterFunctions();
    EXPECT_EQ(held, 1);
    EXPECT_EQ(pending, 1);
}

TEST_F(AttachedTest, RunAllSurvivesCallsThatQueueAndPrune) {
    // Detached: every call is held. Each call queues another one, which prunes the records.
    std::string trace;
    Widget widget;
    widget.invokeLater(
        [&] {
            trace += "a";
            widget.invokeLater([&] { trace += "x"; }, 0);
        },
        0);
    widget.invokeLater([&] { trace += "b"; }, 0);
    widget.invokeLater(
        [&] {
            trace += "c";
            widget.invokeLater([&] { trace += "y"; }, 0);
        },
        0);
    // Runs just the calls that were there at the start, "abc". The two queued meanwhile wait for
    // the next pass, which adds "xy", and a third pass finds nothing left. A call that always
    // queued another would otherwise keep this from returning.
    widget.runAllInvokeLaterFunctions();
    EXPECT_EQ(trace, "abc");
    widget.runAllInvokeLaterFunctions();
    EXPECT_EQ(trace, "abcxy");
    widget.runAllInvokeLaterFunctions();
    EXPECT_EQ(trace, "abcxy");
}

TEST_F(AttachedTest, RunAllStopsWhenACallDestroysTheWidget) {
    auto widget = std::make_unique<Widget>();
    int later = 0;
    // The widget and its records vanish in the middle of the pass, so the loop must check after a
    // call whether it may go on to the next record.
    widget->invokeLater([&] { widget.reset(); }, 0);
    widget->invokeLater([&] { ++later; }, 0);
    widget->runAllInvokeLaterFunctions();
    EXPECT_EQ(later, 0);
}

TEST(MouseMonitorTest, FollowsPressesPositionAndHover) {
    Widget widget;
    gui3::MouseMonitor monitor(widget, 0);
    const auto fire = [&](MouseEvent::Type type, sf::Vector2f position, MouseEvent::Button button) {
        MouseEvent event;
        event.type = type;
        event.position = position;
        event.button = button;
        widget.fireMouseEvent(event);
    };
    // The events carry different positions so that the result tells which one counted: (3, 4) from
    // Move survives the Enter at (7, 7), and later also the Click, Release and Leave at (1, 1).
    fire(MouseEvent::Press, {9, 9}, MouseEvent::Right);
    fire(MouseEvent::Move, {3, 4}, MouseEvent::Left);
    fire(MouseEvent::Enter, {7, 7}, MouseEvent::Left);
    EXPECT_TRUE(monitor.isMouseDown(MouseEvent::Right));
    EXPECT_TRUE(monitor.isMouseDownAnyButton());
    EXPECT_TRUE(monitor.isMouseOver());
    EXPECT_EQ(monitor.getMousePosition(), sf::Vector2f(3, 4));
    fire(MouseEvent::Click, {1, 1}, MouseEvent::Left);
    fire(MouseEvent::Release, {1, 1}, MouseEvent::Right);
    fire(MouseEvent::Leave, {1, 1}, MouseEvent::Left);
    EXPECT_FALSE(monitor.isMouseDown(MouseEvent::Right));
    EXPECT_FALSE(monitor.isMouseDownAnyButton());
    EXPECT_FALSE(monitor.isMouseOver());
    EXPECT_EQ(monitor.getMousePosition(), sf::Vector2f(3, 4));
    // Other is tracked like a named button, while a value of 6 is out of range. The exception
    // thrown for it by the monitor's callback passes through fireMouseEvent to the caller.
    fire(MouseEvent::Press, {}, MouseEvent::Other);
    EXPECT_TRUE(monitor.isMouseDown(MouseEvent::Other));
    EXPECT_THROW(fire(MouseEvent::Press, {}, static_cast<MouseEvent::Button>(6)), std::out_of_range);
    EXPECT_THROW(monitor.isMouseDown(static_cast<MouseEvent::Button>(6)), std::out_of_range);
}

TEST(MouseMonitorTest, OutlivingItsWidgetIsHarmless) {
    auto widget = std::make_unique<Widget>();
    gui3::MouseMonitor monitor(*widget, 0);
    // The monitor is destroyed after this, so its destructor must cope with a widget and callbacks
    // that no longer exist.
    widget.reset();
}

}  // namespace
