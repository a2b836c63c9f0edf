// Interface windows on the test display.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <vector>

#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "platform/desktop/FakeWindowPlacement.h"

namespace {

using gui3::KeyEvent;
using gui3::MouseEvent;
using gui3::StateEvent;

// Counts its frames and keeps the pixels of the last one.
class RecordingInterface : public gui3::Interface {
public:
    using Interface::Interface;

    int renders = 0;
    std::vector<sf::Event::EventType> seen;
    sf::Image lastFrame;

protected:
    void onEvent(const sf::Event& event) override { seen.push_back(event.type); }
    // The capture happens inside the render hook, where the frame under construction can still be
    // read back.
    void onRender() override {
        ++renders;
        lastFrame = guitest::capture(getRenderTarget());
    }
};

class InterfaceTest : public ::testing::Test {
protected:
    // The interface is constructed directly and not through TestApplication::makeInterface(), so
    // the renderer override has to be set here. The mask 0x7fffffff has all bits but the sign bit
    // set, so both recording callbacks accept each event type whose flag lies in those bits.
    // Pinning finds just the drivers loaded by this point.
    void SetUp() override {
        gltest::pinLoadedDrivers();
        interface.getRootContainer().setRendererOverride(&app.getRenderer());
        interface.setWindowPlacement(placement);
        interface.getRootContainer().addMouseCallback([this](MouseEvent event) { mouse.push_back(event); },
                                                      0x7fffffff, 0);
        interface.getRootContainer().addKeyboardCallback([this](KeyEvent event) { keys.push_back(event); },
                                                         0x7fffffff, 0);
    }

    // The application and the placement are declared ahead of the interface, so they are destroyed
    // after it; the interface is given pointers or references to both.
    guitest::TestApplication app;
    platform::FakeWindowPlacement placement;
    RecordingInterface interface { &app };
    std::vector<MouseEvent> mouse;
    std::vector<KeyEvent> keys;
};

TEST_F(InterfaceTest, NewInterfaceDefaultsAndSettingsBeforeOpening) {
    EXPECT_EQ(interface.getSize(), sf::Vector2u(640, 480));
    EXPECT_EQ(interface.getTitle(), "QOR Application");
    EXPECT_FALSE(interface.isFullscreen());
    EXPECT_TRUE(interface.isFocused());
    EXPECT_TRUE(interface.isUsingSystemCursor());
    EXPECT_FALSE(interface.isVerticalSyncEnabled());
    EXPECT_FALSE(interface.isWindowOpen());
    EXPECT_FALSE(interface.isMaximized());
    // Without a window there is nothing to maximize, so the request must not reach the placement
    // service.
    interface.setMaximized(true);
    EXPECT_EQ(placement.getRequestCount(), 0);

    // Size and title set before opening are remembered and must not open the window themselves;
    // openWindow() then applies them.
    interface.resize({800, 600}, false);
    interface.setTitle("Meadow");
    EXPECT_FALSE(interface.isWindowOpen());
    interface.openWindow();
    ASSERT_TRUE(interface.isWindowOpen());
    EXPECT_EQ(interface.getSize(), sf::Vector2u(800, 600));
    EXPECT_EQ(interface.getRenderTarget().getSize(), sf::Vector2u(800, 600));
    EXPECT_EQ(interface.getTitle(), "Meadow");
}

TEST_F(InterfaceTest, MaximizingGoesThroughThePlacementService) {
    interface.openWindow();
    interface.setMaximized(true);
    EXPECT_TRUE(interface.isMaximized());
    // Repeating the current state must not send a second request, which is why the count stays at
    // 1.
    interface.setMaximized(true);
    EXPECT_EQ(placement.getRequestCount(), 1);
    interface.setMaximized(false);
    EXPECT_FALSE(interface.isMaximized());
    interface.setMaximized(true);
    // Closing while maximized has to drop the state, or a later window would be reported as
    // maximized from the start.
    interface.closeWindow();
    EXPECT_FALSE(interface.isMaximized());
}

// Passes events straight to processEvent() with no window open, so translation and dispatch are
// tested apart from the window system. The order of the list in the loop fixes the indices checked
// afterwards.
TEST_F(InterfaceTest, EventTranslationTable) {
    sf::Event wheel{};
    wheel.type = sf::Event::MouseWheelScrolled;
    wheel.mouseWheelScroll = {sf::Mouse::VerticalWheel, -1.5f, 3, 4};
    sf::Event oldWheel{};
    oldWheel.type = sf::Event::MouseWheelMoved;
    oldWheel.mouseWheel = {1, 3, 4};
    sf::Event press{};
    press.type = sf::Event::MouseButtonPressed;
    press.mouseButton = {static_cast<sf::Mouse::Button>(4), 5, 6};
    sf::Event text{};
    text.type = sf::Event::TextEntered;
    text.text.unicode = 'a';
    sf::Event key{};
    key.type = sf::Event::KeyReleased;
    key.key.code = sf::Keyboard::Escape;
    key.key.shift = true;
    sf::Event resized{};
    resized.type = sf::Event::Resized;
    resized.size = {300, 200};
    sf::Event lostFocus{};
    lostFocus.type = sf::Event::LostFocus;

    // This callback is registered for 128 alone, the vertical wheel's bit, so the button press in
    // the list must not reach it.
    std::vector<MouseEvent> wheels;
    interface.getRootContainer().addMouseCallback([&](MouseEvent event) { wheels.push_back(event); }, 128, 0);
    for (const sf::Event& event : {wheel, oldWheel, press, text, key, resized, lostFocus}) {
        interface.processEvent(event);
    }
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].type, MouseEvent::WheelVertical);
    EXPECT_EQ(wheels[0].wheelDelta, -1.5f);
    EXPECT_EQ(wheels[0].position, sf::Vector2f(3, 4));
    // Of the seven events two are mouse events for the tree: the scroll at index 0 and the press
    // at index 1. The old wheel event adds nothing, otherwise the press would move to index 2.
    ASSERT_EQ(mouse.size(), 2u);
    EXPECT_EQ(mouse[1].type, MouseEvent::Press);
    EXPECT_EQ(mouse[1].button, MouseEvent::XButton2);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].type, KeyEvent::Text);
    EXPECT_EQ(keys[0].key, gui3::Key::NONE);
    EXPECT_EQ(keys[0].character, 97u);
    EXPECT_EQ(keys[1].type, KeyEvent::Release);
    EXPECT_EQ(gui3::Key::toInt32(keys[1].key), 36);
    EXPECT_EQ(keys[1].character, 0u);
    // The size and focus reported by the interface follow the Resized and LostFocus events
    // themselves, as there is no real window to ask.
    EXPECT_EQ(interface.getSize(), sf::Vector2u(300, 200));
    EXPECT_FALSE(interface.isFocused());
    // onEvent sees every event, the old wheel event included.
    EXPECT_EQ(interface.seen.size(), 7u);
    EXPECT_EQ(interface.seen[1], sf::Event::MouseWheelMoved);
}

TEST_F(InterfaceTest, RawWindowEventsReachTheTree) {
    interface.openWindow();
    guitest::XEventPoster poster(interface.getSystemHandle());
    poster.motion(20, 30);
    poster.button(true, 1, 20, 30);
    poster.button(false, 1, 20, 30);
    poster.button(false, 5, 21, 31);  // one wheel step down
    poster.button(false, 6, 22, 32);  // one step of the horizontal wheel
    // The real pointer may enter the new window as well; only the posted events count here.
    const auto posted = [&] {
        // The predicate removes enter and leave events from the recorded list itself, not from a
        // copy. After the wait, indices 0 to 4 therefore match the five posted events in the order
        // they were sent.
        std::erase_if(mouse, [](const MouseEvent& event) {
            return event.type == MouseEvent::Enter || event.type == MouseEvent::Leave;
        });
        return mouse.size() >= 5;
    };
    ASSERT_TRUE(guitest::processUntil(interface, posted));
    ASSERT_EQ(mouse.size(), 5u);
    EXPECT_EQ(mouse[0].type, MouseEvent::Move);
    EXPECT_EQ(mouse[0].position, sf::Vector2f(20, 30));
    EXPECT_EQ(mouse[1].type, MouseEvent::Press);
    EXPECT_EQ(mouse[1].button, MouseEvent::Left);
    EXPECT_EQ(mouse[2].type, MouseEvent::Release);
    EXPECT_EQ(mouse[3].type, MouseEvent::WheelVertical);
    // X button 5 gives -1 on the vertical wheel, while button 6 below gives +1 on the horizontal
    // one.
    EXPECT_EQ(mouse[3].wheelDelta, -1.f);
    EXPECT_EQ(mouse[3].position, sf::Vector2f(21, 31));
    EXPECT_EQ(mouse[4].type, MouseEvent::WheelHorizontal);
    EXPECT_EQ(mouse[4].wheelDelta, 1.f);
}

TEST_F(InterfaceTest, ClosedByTheWindowSystemMidFrame) {
    int closedEvents = 0;
    interface.getRootContainer().addStateCallback([&](StateEvent) { ++closedEvents; },
                                                  StateEvent::WindowClosed, 0);
    interface.openWindow();
    interface.process();
    // One frame has been drawn before the close request is posted, which is the 1 in the later
    // comparison with the ticks.
    ASSERT_EQ(interface.renders, 1);
    guitest::XEventPoster(interface.getSystemHandle()).deleteWindow();
    int ticks = 0;
    // Added after the first frame, so the counter misses that one. If two ordinary frames pass
    // before the close request arrives, ticks is 2 and renders is 3.
    interface.getRootContainer().addTickCallback([&] { ++ticks; }, 0);
    ASSERT_TRUE(guitest::processUntil(interface, [&] { return !interface.isWindowOpen(); }));
    EXPECT_EQ(closedEvents, 1);
    // The closing frame neither ticked nor drew.
    EXPECT_EQ(interface.renders, 1 + ticks);
    // Closing a window that is already gone must not announce WindowClosed a second time.
    interface.closeWindow();
    EXPECT_EQ(closedEvents, 1);
}

TEST_F(InterfaceTest, ATickThatClosesTheWindowStopsTheFrame) {
    interface.openWindow();
    // The window disappears in the middle of process(), between the tick and the drawing. The
    // frame has to notice this before it renders, as there is no longer a target to draw on; hence
    // zero renders.
    interface.getRootContainer().addTickCallback([&] { interface.closeWindow(); }, 0);
    interface.process();
    EXPECT_FALSE(interface.isWindowOpen());
    EXPECT_EQ(interface.renders, 0);
}

TEST_F(InterfaceTest, FrameDrawsTheTreeOverBlackWithPageZero) {
    interface.resize({200, 100}, false);
    interface.openWindow();
    auto red = std::make_shared<guitest::ColorWidget>(sf::Color::Red);
    // Left 10 and width 30 cover columns 10 to 39, top 20 and height 40 cover rows 20 to 59. So
    // (39, 59) is the last red pixel and (40, 20) the first one outside, which catches rectangles
    // that are off by one.
    red->setRect(10, 20, 30, 40);
    interface.getRootContainer().add(red);
    interface.process();
    ASSERT_EQ(interface.renders, 1);
    // The root container takes its size from the window, not from its children.
    EXPECT_EQ(interface.getRootContainer().getSize(), sf::Vector2f(200, 100));
    const sf::Image& frame = interface.lastFrame;
    EXPECT_EQ(frame.getPixel(10, 20), sf::Color::Red);
    EXPECT_EQ(frame.getPixel(39, 59), sf::Color::Red);
    EXPECT_EQ(frame.getPixel(40, 20), sf::Color::Black);
    EXPECT_EQ(frame.getPixel(150, 90), sf::Color::Black);
    // An unchanged frame repaints nothing.
    interface.process();
    // The count covers both frames: onRepaint() ran for the first and must not run again while the
    // widget is unchanged.
    EXPECT_EQ(red->getPaintCount(), 1);
    EXPECT_EQ(interface.lastFrame.getPixel(10, 20), sf::Color::Red);
}

TEST_F(InterfaceTest, FullscreenSwitchKeepsTheTree) {
    // Counts WindowClosed announcements, because a change of mode must not look like a closed
    // window to the widgets.
    int closedEvents = 0;
    interface.getRootContainer().addStateCallback([&](StateEvent) { ++closedEvents; },
                                                  StateEvent::WindowClosed, 0);
    auto child = std::make_shared<guitest::ColorWidget>();
    child->setRect(1, 2, 3, 4);
    interface.getRootContainer().add(child);
    interface.openWindow();
    interface.resize({1300, 700}, true);
    ASSERT_TRUE(interface.isWindowOpen());
    EXPECT_TRUE(interface.isFullscreen());
    // The test display offers its one screen size.
    EXPECT_EQ(interface.findGoodVideoMode({1300, 700}).width, sf::VideoMode::getDesktopMode().width);
    EXPECT_EQ(closedEvents, 0);
    // The child must still hang in the same root container with its own rectangle, although the
    // window around it has changed size and mode.
    EXPECT_EQ(child->getParent(), &interface.getRootContainer());
    EXPECT_EQ(child->getRect(), sf::FloatRect(1, 2, 3, 4));
    // Back in windowed mode the requested size is taken exactly, whereas fullscreen depends on the
    // modes the display offers.
    interface.resize({320, 240}, false);
    EXPECT_FALSE(interface.isFullscreen());
    EXPECT_EQ(interface.getSize(), sf::Vector2u(320, 240));
}

}  // namespace
