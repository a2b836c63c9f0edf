/*
 * Checks a slider's value, target and events against a fixed configuration, first driven directly
 * and then by wheel buttons in an opened interface. SliderTest gives the slider a fake clock, so
 * easing moves when a test calls tick, and gathers the fired events until take empties them. Its
 * 110 wide track with a handle of 10 leaves 100 units of travel, from which the mouse expectations
 * follow. SliderWheelTest adds a second widget linked to the slider and looks at which wheels
 * count over either of them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/FakeTimeSource.h"
#include "gui3/controls/BoxRecorder.h"
#include "gui3/controls/Slider.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using gui3::Slider;

const char* const sliderConfig =
    R"({"gui": {"widgets": {"slider": {"handle": {"size": 10}, "scrolling": {"speed": 20, "animationSpeed": 10}}}}})";

gui3::MouseEvent mouse(gui3::MouseEvent::Type type, sf::Vector2f at) {
    gui3::MouseEvent event;
    event.type = type;
    event.position = at;
    return event;
}

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        slider.setSize(110, 20);
        interface.getRootContainer().addWidget(slider);
        slider.addEventCallback([this](Slider::Event event) { events.push_back(event); }, 3, 0);
    }
    std::vector<int> take() { return std::exchange(events, {}); }
    // The clock goes first: onTick measures the step by it and would otherwise see no new time.
    void tick(float seconds) {
        time.advance(sf::seconds(seconds));
        slider.onTick();
    }

    guitest::TestApplication app{sliderConfig};
    gui3::Interface interface { &app };
    FakeTimeSource time;
    Slider slider{time};
    std::vector<int> events;
};

// The steps share one slider, so a row starts from the value, target and bounds the row above
// left. A wheel notch is worth 20: from 20, scrollRelative(1) goes down to 0 and fires 1 and 2,
// and at the bound another notch fires 2 alone. With smoothing on, a notch moves just the target,
// and the value waits for ticks.
TEST_F(SliderTest, ValueBoundsAndEventsTable) {
    EXPECT_EQ(slider.getValue(), 0);
    EXPECT_EQ(slider.getMaximumValue(), 10);
    EXPECT_EQ(slider.getDirection(), Slider::Automatic);
    EXPECT_EQ(slider.getScrollSpeed(), 1);
    EXPECT_TRUE(slider.isSmoothScrollingEnabled());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(Slider&)> change;
        float value;
        float target;
        std::vector<int> events;
    } steps[] = {
        {"above the maximum", [](Slider& s) { s.setValue(15); }, 10, 10, {1}},
        {"the same value resets the target",
         [](Slider& s) { s.setTargetValue(3), s.setValue(10); },
         10,
         10,
         {}},
        {"unchanged bounds keep the target",
         [](Slider& s) { s.setTargetValue(7), s.setBounds(0, 10); },
         10,
         7,
         {}},
        {"narrower bounds", [](Slider& s) { s.setValue(8), s.setBounds(0, 5); }, 5, 5, {1, 1}},
        {"wider maximum", [](Slider& s) { s.setMaximumValue(20); }, 5, 5, {}},
        {"not a number clamps to the maximum", [nan](Slider& s) { s.setValue(nan); }, 20, 20, {1}},
        {"wheel without smoothing",
         [](Slider& s) { s.setSmoothScrollingEnabled(false), s.scrollRelative(1); },
         0,
         0,
         {1, 2}},
        {"wheel at the bound", [](Slider& s) { s.scrollRelative(1); }, 0, 0, {2}},
        {"smooth wheel moves the target",
         [](Slider& s) { s.setSmoothScrollingEnabled(true), s.scrollRelative(-1); },
         0,
         20,
         {}},
        {"momentum is kept", [](Slider& s) { s.setValuePreserveMomentum(4); }, 4, 20, {1}},
    };
    for (const auto& step : steps) {
        step.change(slider);
        EXPECT_EQ(slider.getValue(), step.value) << step.name;
        EXPECT_EQ(slider.getTargetValue(), step.target) << step.name;
        EXPECT_EQ(take(), step.events) << step.name;
    }
}

// At animationSpeed 10 a tick of 0.1 s covers half of what is left: 0, 5, 7.5, 8.75, 9.375 on the
// way to 10.
TEST_F(SliderTest, EasingHalvesTheDistanceThenSnapsAndFallsSilent) {
    slider.setTargetValue(10);
    const std::vector<float> expected{5, 7.5f, 8.75f, 9.375f};
    for (float value : expected) {
        tick(0.1f);
        EXPECT_FLOAT_EQ(slider.getValue(), value);
        EXPECT_EQ(take(), (std::vector<int>{1, 2}));
    }
    int ticks = 0;
    while (slider.getValue() != 10 && ticks < 40) {
        tick(0.1f);
        ++ticks;
    }
    EXPECT_EQ(slider.getValue(), 10.f);
    EXPECT_EQ(take().back(), 2);
    tick(0.1f);
    tick(0.1f);
    EXPECT_TRUE(take().empty());
    // Switching smoothing off does not stop an animation under way.
    slider.setTargetValue(0);
    slider.setSmoothScrollingEnabled(false);
    tick(0.1f);
    EXPECT_FLOAT_EQ(slider.getValue(), 5);
}

TEST_F(SliderTest, OvershootEndsAtTheBound) {
    slider.setValue(5);
    take();
    // The target is kept at 50 although the maximum is 10. Half the distance from 5 would land on
    // 27.5, so the value stops at 10 and the target is pulled back with it; a target cut at once
    // would have given 7.5.
    slider.setTargetValue(50);
    tick(0.1f);
    EXPECT_EQ(slider.getValue(), 10);
    EXPECT_EQ(slider.getTargetValue(), 10);
    EXPECT_EQ(take(), (std::vector<int>{1, 2}));
}

TEST_F(SliderTest, PressesAndDrags) {
    slider.setValue(7);
    take();
    // The handle's centre follows the pointer, at (x - 5) / 100 of the range: x 55 gives 5, while
    // x 0 falls below the minimum and is clamped to 0.
    slider.fireMouseEvent(mouse(gui3::MouseEvent::Press, {0, 5}));
    EXPECT_EQ(slider.getValue(), 0);
    EXPECT_EQ(take(), (std::vector<int>{1, 2}));
    slider.fireMouseEvent(mouse(gui3::MouseEvent::Release, {0, 5}));
    slider.fireMouseEvent(mouse(gui3::MouseEvent::Move, {55, 5}));
    EXPECT_EQ(slider.getValue(), 0);
    auto right = mouse(gui3::MouseEvent::Press, {55, 5});
    right.button = gui3::MouseEvent::Right;
    slider.fireMouseEvent(right);
    EXPECT_EQ(slider.getValue(), 0);
    slider.fireMouseEvent(mouse(gui3::MouseEvent::Press, {80, 5}));
    slider.fireMouseEvent(mouse(gui3::MouseEvent::Move, {55, 5}));
    EXPECT_FLOAT_EQ(slider.getValue(), 5);
    // A drag goes on outside the slider: 200 lies beyond its width of 110 and clamps to 10.
    slider.fireMouseEvent(mouse(gui3::MouseEvent::Move, {200, 5}));
    EXPECT_EQ(slider.getValue(), 10);
}

TEST_F(SliderTest, AutomaticDirectionAndTrackFlags) {
    slider.setValue(5);
    // A square slider counts as vertical; one more unit of width makes it horizontal. At value 5
    // of 10 the handle sits at half the travel, (100 - 10) / 2 = 45, then (101 - 10) / 2 = 45.5.
    slider.setSize(100, 100);
    EXPECT_EQ(slider.getCurrentDirection(), Slider::Vertical);
    EXPECT_EQ(slider.getHandle().getRect(), sf::FloatRect(0, 45, 100, 10));
    slider.setSize(101, 100);
    EXPECT_EQ(slider.getCurrentDirection(), Slider::Horizontal);
    EXPECT_EQ(slider.getHandle().getRect(), sf::FloatRect(45.5f, 0, 10, 100));

    guitest::BoxRecorder recorder;
    slider.setRendererOverride(&recorder);
    slider.performRepaint();
    slider.acquireFocus();
    ASSERT_TRUE(slider.isFocused());
    slider.performRepaint();
    // The track, then the handle face over it (focused as well).
    EXPECT_EQ(recorder.flags, (std::vector<int>{72, 0, 106, 32}));
}

TEST_F(SliderTest, DegenerateTracksStayFinite) {
    // Equal bounds leave no range to divide by, so the handle must rest at the start of the track
    // and the vertices must not turn into NaN.
    slider.setBounds(5, 5);
    EXPECT_EQ(slider.getValue(), 5);
    EXPECT_EQ(slider.getHandle().getRect(), sf::FloatRect(0, 0, 10, 20));
    slider.setRendererOverride(&app.getRenderer());
    slider.performRepaint();
    for (const sf::Vertex& vertex : slider.getVertexBuffer().getVertices()) {
        EXPECT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y));
    }
    slider.fireMouseEvent(mouse(gui3::MouseEvent::Press, {3, 5}));
    EXPECT_EQ(slider.getValue(), 5);

    slider.setBounds(0, 10);
    slider.setValue(3);
    slider.setSize(10, 5);  // the handle fills the track
    take();
    // No travel is left, 10 - 10 = 0, so a pointer position maps to no value: 3 stays, yet the
    // scroll event still fires.
    slider.scrollToMousePosition({8, 2});
    EXPECT_EQ(slider.getValue(), 3);
    EXPECT_EQ(take(), std::vector<int>{2});
}

class SliderWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        interface = app.open();
        ASSERT_NE(interface, nullptr);
        interface->process();
        auto& root = interface->getRootContainer();
        slider->setRect(10, 10, 200, 20);
        linked->setRect(10, 100, 200, 100);
        root.add(slider);
        root.add(linked);
        link = slider->linkWithWidget(*linked, -50);
        slider->setBounds(0, 100);
        slider->setValue(50);
        slider->setSmoothScrollingEnabled(false);
        pointer = std::make_unique<guitest::PointerDriver>(*interface);
    }
    void wheel(unsigned xButton, int x, int y) { ASSERT_TRUE(pointer->wheel({x, y}, xButton)); }

    guitest::TestApplication app{sliderConfig};
    gui3::Interface* interface = nullptr;
    std::shared_ptr<Slider> slider = std::make_shared<Slider>();
    std::shared_ptr<guitest::ColorWidget> linked = std::make_shared<guitest::ColorWidget>();
    CallbackManager<gui3::MouseEvent>::ScopedHandle link;
    std::unique_ptr<guitest::PointerDriver> pointer;
};

// In X11 numbering button 5 is wheel down and 6 is wheel left, here +20 and -20. Over the linked
// widget just the one along the slider's direction counts, so turning the slider vertical swaps
// which is ignored.
TEST_F(SliderWheelTest, OwnWheelsAlwaysLinkedOnlyAlongTheTrack) {
    wheel(5, 50, 20);  // down over the slider: +20
    EXPECT_EQ(slider->getValue(), 70);
    wheel(5, 50, 150);  // vertical over the linked widget of a horizontal slider
    EXPECT_EQ(slider->getValue(), 70);
    wheel(6, 50, 150);
    EXPECT_EQ(slider->getValue(), 50);
    slider->setDirection(Slider::Vertical);
    wheel(6, 50, 150);
    EXPECT_EQ(slider->getValue(), 50);
    wheel(5, 50, 150);
    EXPECT_EQ(slider->getValue(), 70);
    wheel(6, 50, 20);  // either wheel over the slider itself
    EXPECT_EQ(slider->getValue(), 50);
}

}  // namespace
