// Buttons clicked through real window events, and the gradient widget's painting.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "gui3/core/Button.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/Gradient.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using gui3::MouseEvent;

// Every test starts with a button covering x 10 to 110 and y 10 to 40 in the root container of an
// open interface. Its two actions append their own order number to runs, so the vector shows both
// how often and in which order they ran.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        interface = app.open();
        ASSERT_NE(interface, nullptr);
        button->setRect(10, 10, 100, 30);
        interface->getRootContainer().add(button);
        // The higher order number is registered first, so a result of {1, 5} can come only from
        // sorting by that number and not from the order of registration.
        button->addActionCallback([this] { runs.push_back(5); }, 5);
        button->addActionCallback([this] { runs.push_back(1); }, 1);
        // The driver needs an existing interface. When open() gives null, the ASSERT above leaves
        // SetUp before this dereference and gtest skips the test body.
        pointer = std::make_unique<guitest::PointerDriver>(*interface);
    }

    guitest::TestApplication app;
    gui3::Interface* interface = nullptr;
    std::shared_ptr<gui3::Button> button = std::make_shared<gui3::Button>("Go");
    // Declared after app and interface, so it is destroyed before the application it drives.
    std::unique_ptr<guitest::PointerDriver> pointer;
    std::vector<int> runs;
};

TEST_F(ButtonTest, OnlyALeftClickInsideRunsTheActionsInOrder) {
    EXPECT_EQ(button->getText(), "Go");
    EXPECT_TRUE(button->getLabel().isPositionRounded());
    ASSERT_TRUE(pointer->click({20, 20}));
    EXPECT_EQ(runs, (std::vector<int>{1, 5}));
    ASSERT_TRUE(pointer->click({20, 20}, 3));  // right
    ASSERT_TRUE(pointer->click({20, 20}, 2));  // middle
    // The drag presses inside the button and lets go at (300, 300), far outside it, so it must not
    // count as a click.
    ASSERT_TRUE(pointer->drag({20, 20}, {300, 300}));
    EXPECT_EQ(runs, (std::vector<int>{1, 5}));
    // Disabled, it still acts: only the face shows the state.
    button->setEnabled(false);
    ASSERT_TRUE(pointer->click({30, 15}));
    // runs is not cleared between the steps, so one more click shows as a second 1, 5 at the end.
    EXPECT_EQ(runs, (std::vector<int>{1, 5, 1, 5}));
}

TEST_F(ButtonTest, EqualOrdersRunInTheOrderAddedAndHandlesRemove) {
    gui3::Button plain;
    std::vector<int> order;
    plain.addActionCallback([&] { order.push_back(1); }, 0);
    // Only the second handle is kept. Dropping the first one does not unregister its callback,
    // which still runs on both calls to fireAction.
    const auto second = plain.addActionCallback([&] { order.push_back(2); }, 0);
    plain.fireAction();
    second.remove();
    plain.fireAction();
    // The first call adds 1 and 2, and the second adds only 1 because the other callback is gone
    // by then.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));

    // Repainting first clears the request left over from set-up, so the flag checked below could
    // be raised only by setText, which is given the text the button already has.
    button->performRepaint();
    button->setText("Go");
    EXPECT_FALSE(button->isRepaintNeeded());
}

// Records the primitives a widget paints.
class PrimitiveRecorder : public gui3::Renderer {
public:
    using Renderer::addPrimitive;
    // Stores the primitive and adds nothing to the canvas, so a test can compare rectangles and
    // colours directly. Overriding some overloads would hide the others of the base class, which
    // the using declaration above prevents.
    void addPrimitive(gui3::Canvas&, gui3::primitives::Gradient gradient) const override {
        gradients.push_back(gradient);
    }
    void addPrimitive(gui3::Canvas&, gui3::primitives::Outline outline) const override {
        outlines.push_back(outline);
    }
    // Mutable because the overridden functions are const but still have to record.
    mutable std::vector<gui3::primitives::Gradient> gradients;
    mutable std::vector<gui3::primitives::Outline> outlines;
};

TEST(GradientWidgetTest, OutlineThicknessTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A thickness of 2 insets the 100 x 50 area on each side: 100 - 2 * 2 = 96 and 50 - 2 * 2 =
    // 46. A negative one paints an outline without shrinking the area. NaN is neither equal to
    // zero nor greater than it, and ends up like the negative row.
    const struct {
        float thickness;
        int outlines;
        sf::FloatRect area;
    } cases[] = {
        {2, 1, {2, 2, 96, 46}},
        {-2, 1, {0, 0, 100, 50}},
        {0, 0, {0, 0, 100, 50}},
        {nan, 1, {0, 0, 100, 50}},
    };
    for (const auto& c : cases) {
        PrimitiveRecorder recorder;
        gui3::Gradient gradient(gui3::Gradient::Direction(3), sf::Color::Red, sf::Color::Blue);
        // The recorder is declared before the gradient, so it is still alive when the gradient is
        // destroyed.
        gradient.setRendererOverride(&recorder);
        gradient.setSize(100, 50);
        gradient.setOutlineThickness(c.thickness);
        gradient.setOutlineColor(sf::Color::Green);
        gradient.performRepaint();
        ASSERT_EQ(recorder.outlines.size(), static_cast<std::size_t>(c.outlines)) << c.thickness;
        if (c.outlines == 1) {
            EXPECT_EQ(recorder.outlines[0].getRect(), sf::FloatRect(0, 0, 100, 50));
            EXPECT_EQ(recorder.outlines[0].getColor(), sf::Color::Green);
            // Each value is a single bit, so together they check that the outline has all four
            // sides.
            for (auto side : {1, 2, 4, 8}) {
                EXPECT_TRUE(recorder.outlines[0].testSide(gui3::primitives::Outline::Sides(side)));
            }
        }
        ASSERT_EQ(recorder.gradients.size(), 1u);
        EXPECT_EQ(recorder.gradients[0].getRect(), c.area) << c.thickness;
        EXPECT_EQ(recorder.gradients[0].getDirection(), gui3::primitives::Gradient::Vertical);
        EXPECT_EQ(recorder.gradients[0].getFirstColor(), sf::Color::Red);
    }
}

TEST(GradientWidgetTest, OnlyChangesRepaint) {
    gui3::Renderer renderer;
    gui3::Gradient gradient(sf::Color::Black);
    gradient.setRendererOverride(&renderer);
    EXPECT_EQ(gradient.getDirection(), gui3::Gradient::Horizontal);
    EXPECT_EQ(gradient.getSecondColor(), sf::Color::Black);
    gradient.performRepaint();
    // These four setters pass values the widget already holds, so none of them may ask for a
    // repaint.
    gradient.setFirstColor(sf::Color::Black);
    gradient.setOutlineColor(sf::Color::Black);
    gradient.setOutlineThickness(0);
    gradient.setDirection(gui3::Gradient::Horizontal);
    EXPECT_FALSE(gradient.isRepaintNeeded());
    gradient.setSecondColor(sf::Color::White);
    EXPECT_TRUE(gradient.isRepaintNeeded());
    gradient.performRepaint();
    // NaN compares unequal even to itself, so setting it twice counts as a change both times. The
    // repaint in between clears the first request, which leaves the second call as the only source
    // of the flag.
    gradient.setOutlineThickness(std::numeric_limits<float>::quiet_NaN());
    gradient.performRepaint();
    gradient.setOutlineThickness(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(gradient.isRepaintNeeded());
}

}  // namespace
