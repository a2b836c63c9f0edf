/*
 * Tests a checkbox first as a bare object and then inside an interface driven by a simulated
 * pointer. Callbacks push events into vectors that are compared whole, so order and repeats count
 * as well as content. Mask 3 receives both Changed and Clicked, while mask 2 receives Clicked
 * alone. The geometry tests pass sizes in as JSON and check the rectangles worked out from them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui3/controls/Checkbox.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using gui3::Checkbox;

// Compared with the whole flag value, not as single bits: an unchecked face gives exactly 64 and a
// checked one exactly 16, so a face with both (80) fails.
constexpr int marked = 16;
constexpr int dark = 64;

TEST(CheckboxStateTest, StatesFlagsAndEvents) {
    Checkbox box;
    std::vector<int> changes;
    box.addEventCallback([&](Checkbox::Event event) { changes.push_back(event); }, 3, 0);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(box.getFace().getPaintedFlags(), dark);

    // Setting the state the box already has must stay silent.
    box.setChecked(false);
    EXPECT_TRUE(changes.empty());
    box.setChecked(true);
    EXPECT_EQ(changes, std::vector<int>{Checkbox::Changed});
    EXPECT_EQ(box.getFace().getPaintedFlags(), marked);
    box.toggle();
    box.toggle();
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(box.getFace().getPaintedFlags(), marked);

    Checkbox labelled("Sound", true);
    EXPECT_TRUE(labelled.isChecked());
    EXPECT_EQ(labelled.getText(), "Sound");
    EXPECT_EQ(labelled.getLabel().getAlignment(), sf::Vector2f(0, 0.5f));
}

// The outer callback adds a new one on each run. The first toggle adds one that must wait, so late
// stays 0; the second runs it once and adds another that waits in turn, giving 1.
TEST(CheckboxStateTest, CallbacksAddedDuringAnEventWaitForTheNext) {
    Checkbox box;
    int late = 0;
    box.addEventCallback(
        [&](Checkbox::Event) { box.addEventCallback([&](Checkbox::Event) { ++late; }, 1, 0); }, 1, 0);
    box.toggle();
    EXPECT_EQ(late, 0);
    box.toggle();
    EXPECT_EQ(late, 1);
}

class CheckboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        interface = app.open();
        ASSERT_NE(interface, nullptr);
        interface->process();
        box->setRect(10, 10, 200, 30);
        interface->getRootContainer().add(box);
        box->addEventCallback([this](Checkbox::Event event) { both.push_back(event); }, 3, 0);
        box->addEventCallback([this](Checkbox::Event event) { clicks.push_back(event); }, 2, 0);
        pointer = std::make_unique<guitest::PointerDriver>(*interface);
    }

    guitest::TestApplication app{
        R"({"gui": {"widgets": {"checkbox": {"buttonSize": [16, 16], "buttonGap": 4}}}})"};
    gui3::Interface* interface = nullptr;
    std::shared_ptr<Checkbox> box = std::make_shared<Checkbox>("Music", false);
    std::unique_ptr<guitest::PointerDriver> pointer;
    std::vector<int> both;
    std::vector<int> clicks;
};

TEST_F(CheckboxTest, LeftClicksToggleOthersDoNothing) {
    ASSERT_TRUE(pointer->click({20, 20}));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(both, (std::vector<int>{Checkbox::Changed, Checkbox::Clicked}));
    EXPECT_EQ(clicks, std::vector<int>{Checkbox::Clicked});
    // Buttons 3 and 2, and a drag released outside the box, must leave the state and the two
    // recorded events as they were.
    ASSERT_TRUE(pointer->click({20, 20}, 3));
    ASSERT_TRUE(pointer->click({20, 20}, 2));
    ASSERT_TRUE(pointer->drag({20, 20}, {400, 300}));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(both.size(), 2u);
}

// The face is centred in the height, (30 - 16) / 2 = 7. The label starts after face and gap, 16 +
// 4 = 20, and takes the remaining 180.
TEST_F(CheckboxTest, GeometryFromTheConfiguration) {
    EXPECT_EQ(box->getFace().getRect(), sf::FloatRect(0, 7, 16, 16));
    EXPECT_EQ(box->getLabel().getRect(), sf::FloatRect(20, 0, 180, 30));
}

// Three numbers where two belong count as size zero, but the gap still applies: the face sits at
// 30 / 2 = 15 without area and the label starts at 4.
TEST(CheckboxGeometryTest, WrongVectorLengthGivesAnEmptyBox) {
    gltest::pinLoadedDrivers();
    guitest::TestApplication app{
        R"({"gui": {"widgets": {"checkbox": {"buttonSize": [16, 16, 16], "buttonGap": 4}}}})"};
    gui3::Interface interface { &app };
    Checkbox box;
    box.setSize(200, 30);
    interface.getRootContainer().addWidget(box);
    EXPECT_EQ(box.getFace().getRect(), sf::FloatRect(0, 15, 0, 0));
    EXPECT_EQ(box.getLabel().getRect(), sf::FloatRect(4, 0, 196, 30));
}

}  // namespace
