#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui3/controls/Checkbox.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using gui3::Checkbox;

constexpr int marked = 16;
constexpr int dark = 64;

TEST(CheckboxStateTest, StatesFlagsAndEvents) {
    Checkbox box;
    std::vector<int> changes;
    box.addEventCallback([&](Checkbox::Event event) { changes.push_back(event); }, 3, 0);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(box.getFace().getPaintedFlags(), dark);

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
        interface->getRootContainer().addMouseCallback([this](gui3::MouseEvent) { ++releases; },
                                                       gui3::MouseEvent::Release, 0);
        box->setRect(10, 10, 200, 30);
        interface->getRootContainer().add(box);
        box->addEventCallback([this](Checkbox::Event event) { both.push_back(event); }, 3, 0);
        box->addEventCallback([this](Checkbox::Event event) { clicks.push_back(event); }, 2, 0);
        poster = std::make_unique<guitest::XEventPoster>(interface->getSystemHandle());
    }

    void click(unsigned xButton, sf::Vector2i press, sf::Vector2i release) {
        const int before = releases;
        poster->motion(press.x, press.y);
        poster->button(true, xButton, press.x, press.y);
        poster->motion(release.x, release.y);
        poster->button(false, xButton, release.x, release.y);
        ASSERT_TRUE(guitest::processUntil(*interface, [&] { return releases > before; }));
    }

    guitest::TestApplication app{
        R"({"gui": {"widgets": {"checkbox": {"buttonSize": [16, 16], "buttonGap": 4}}}})"};
    gui3::Interface* interface = nullptr;
    std::shared_ptr<Checkbox> box = std::make_shared<Checkbox>("Music", false);
    std::unique_ptr<guitest::XEventPoster> poster;
    std::vector<int> both;
    std::vector<int> clicks;
    int releases = 0;
};

TEST_F(CheckboxTest, LeftClicksToggleOthersDoNothing) {
    click(1, {20, 20}, {20, 20});
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(both, (std::vector<int>{Checkbox::Changed, Checkbox::Clicked}));
    EXPECT_EQ(clicks, std::vector<int>{Checkbox::Clicked});
    click(3, {20, 20}, {20, 20});
    click(2, {20, 20}, {20, 20});
    click(1, {20, 20}, {400, 300});
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(both.size(), 2u);
}

TEST_F(CheckboxTest, GeometryFromTheConfiguration) {
    EXPECT_EQ(box->getFace().getRect(), sf::FloatRect(0, 7, 16, 16));
    EXPECT_EQ(box->getLabel().getRect(), sf::FloatRect(20, 0, 180, 30));
}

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
