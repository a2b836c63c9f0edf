/*
 * Covers how a Panel shares ownership of its widgets, and how a FillPanel takes its parent's size
 * and hands it on to its children. The tests watch lifetimes through weak_ptr: removing a widget
 * detaches it at once, but the panel's reference lasts until the application's deferred calls run.
 * Most tests trigger those calls by hand with endFrame(), and the last one lets a running
 * application do it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gui3/core/FillPanel.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using gui3::Container;
using gui3::FillPanel;
using gui3::Panel;
using gui3::Widget;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override { gltest::pinLoadedDrivers(); }
    Panel& root() { return interface.getRootContainer(); }
    void endFrame() { app.runInvokeLaterFunctions(); }

    // Must stay declared before the interface, which is given its address and, as the later
    // member, is destroyed first.
    guitest::TestApplication app;
    gui3::Interface interface { &app };
};

TEST_F(PanelTest, OwnershipEndsWithTheFramesDeferredCalls) {
    auto widget = std::make_shared<Widget>();
    const std::weak_ptr<Widget> watch = widget;
    // Adding null is ignored, and adding the same widget twice lists it once.
    root().add(nullptr);
    root().add(widget);
    root().add(widget);
    EXPECT_EQ(root().getContainedWidgets().size(), 1u);
    widget.reset();
    EXPECT_FALSE(watch.expired());
    // The temporary from lock() holds the widget until the whole statement ends, so the reference
    // passed to remove() stays valid throughout.
    root().remove(*watch.lock());
    EXPECT_EQ(watch.lock()->getParent(), nullptr);
    EXPECT_FALSE(watch.expired());  // until the end of the frame
    endFrame();
    EXPECT_TRUE(watch.expired());
}

TEST_F(PanelTest, RemoveThenAddInOneFrameKeepsTheWidget) {
    auto widget = std::make_shared<Widget>();
    const std::weak_ptr<Widget> watch = widget;
    root().add(widget);
    root().remove(*widget);
    root().add(widget);
    widget.reset();
    // The release left over from remove() must not take away the ownership that the second add()
    // gave.
    endFrame();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->getParent(), &root());
}

TEST_F(PanelTest, MovingBetweenPanelsAndToAPlainContainer) {
    auto a = std::make_shared<Panel>();
    auto b = std::make_shared<Panel>();
    root().add(a);
    root().add(b);
    auto widget = std::make_shared<Widget>();
    const std::weak_ptr<Widget> watch = widget;
    a->add(widget);
    // Adding to b also takes the widget out of a, and the release pending for a must leave b's
    // ownership alone.
    b->add(widget);
    widget.reset();
    endFrame();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->getParent(), b.get());

    Container plain;
    root().addWidget(plain);
    // A plain container does not own its widgets. Leaving the panel therefore costs the widget its
    // last owner: it dies with the deferred calls and disappears from the container's list.
    plain.addWidget(*watch.lock());
    endFrame();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(plain.getContainedWidgets().empty());
}

TEST_F(PanelTest, DestroyingAPanelReleasesItsWidgets) {
    auto panel = std::make_unique<Panel>();
    auto alone = std::make_shared<Widget>();
    auto shared = std::make_shared<Widget>();
    // Has to be taken before std::move below empties the pointer.
    const std::weak_ptr<Widget> aloneWatch = alone;
    panel->add(std::move(alone));
    panel->add(shared);
    root().addWidget(*panel);
    panel.reset();
    EXPECT_TRUE(aloneWatch.expired());
    EXPECT_EQ(shared->getParent(), nullptr);
    // Runs the deferred calls once more with the panel already destroyed.
    endFrame();
}

TEST_F(PanelTest, FillPanelFollowsItsParent) {
    Container parent;
    parent.setSize(800, 600);
    auto fill = std::make_shared<FillPanel>();
    auto child = std::make_shared<Widget>();
    fill->add(child);
    EXPECT_EQ(child->getRect(), sf::FloatRect(0, 0, 0, 0));  // adding does not size
    // Joining a parent is what sizes the panel, and with it the children it already has.
    parent.addWidget(*fill);
    EXPECT_EQ(fill->getRect(), sf::FloatRect(0, 0, 800, 600));
    EXPECT_EQ(child->getRect(), sf::FloatRect(0, 0, 800, 600));
    parent.setSize(1024, 768);
    EXPECT_EQ(child->getRect(), sf::FloatRect(0, 0, 1024, 768));
    auto late = std::make_shared<Widget>();
    fill->add(late);
    EXPECT_EQ(late->getRect(), sf::FloatRect(0, 0, 0, 0));

    fill->setCustomTransform(sf::Transform().scale(2, 2));
    fill->updateSize();
    // The panel's size is in its own coordinates, so at scale 2 it needs only 1024 / 2 by 768 / 2
    // to cover the parent. This update also reaches the child added late.
    EXPECT_EQ(fill->getRect(), sf::FloatRect(0, 0, 512, 384));
    EXPECT_EQ(late->getRect(), sf::FloatRect(0, 0, 512, 384));
    parent.removeWidget(*fill);
    endFrame();
}

TEST_F(PanelTest, PanelsAcrossRealFrames) {
    // A widget removed in one frame lives until that frame's deferred calls, and a
    // window's tree with fill panels follows the window's size.
    std::weak_ptr<Widget> watch;
    std::shared_ptr<FillPanel> fill;
    int frame = 0;
    bool aliveAfterRemoval = false;
    app.onInit = [&](guitest::TestApplication& self) {
        gui3::Interface* window = self.open();
        fill = std::make_shared<FillPanel>(std::make_shared<guitest::ColorWidget>(sf::Color::Blue));
        window->getRootContainer().add(fill);
        window->getRootContainer().addTickCallback(
            [&, window] {
                ++frame;
                if (frame == 1) {
                    auto widget = std::make_shared<Widget>();
                    watch = widget;
                    window->getRootContainer().add(widget);
                } else if (frame == 2) {
                    window->getRootContainer().remove(*watch.lock());
                    // Read inside the same tick as the removal, before that frame's deferred
                    // calls.
                    aliveAfterRemoval = !watch.expired();
                } else if (frame == 3) {
                    self.exit();
                }
            },
            0);
        return 0;
    };
    EXPECT_EQ(app.run({}), 0);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(fill->getRect(), sf::FloatRect(0, 0, 640, 480));
    EXPECT_EQ(fill->getContainedWidgets().at(0)->getRect(), sf::FloatRect(0, 0, 640, 480));
}

}  // namespace
