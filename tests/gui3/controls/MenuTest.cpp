/*
 * Checks that a menu keeps its inner table isolated: not drawn, not listed as a child and not sent
 * mouse events. The fixture fills the table with 20 rows from a counting model, so a leak would
 * show in the vertex count, the selection or the model's log. The last test covers a model that
 * lives longer than its menu.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gui3/controls/CountingTableModel.h"
#include "gui3/controls/Menu.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        menu->setRendererOverride(&app.getRenderer());
        interface.getRootContainer().add(menu);
        menu->setSize(200, 100);
        // A table with shown rows, which the menu must neither draw nor reach.
        menu->getTable().setViewModel(model);
        menu->getTable().setSize(200, 100);
    }

    guitest::TestApplication app;
    gui3::Interface interface { &app };
    std::shared_ptr<gui3::Menu> menu = std::make_shared<gui3::Menu>();
    std::shared_ptr<tabletest::CountingTableModel> model =
        std::make_shared<tabletest::CountingTableModel>(20, 10.f);
};

TEST_F(MenuTest, PaintsNothingAndHasNoChildren) {
    // Without shown rows the checks below would pass for an empty table too.
    ASSERT_FALSE(menu->getTable().getListPanel().getContainedWidgets().empty());
    EXPECT_TRUE(menu->getContainedWidgets().empty());
    EXPECT_EQ(menu->getTable().getParent(), nullptr);
    menu->performRepaint();
    EXPECT_EQ(menu->getVertexBuffer().getVertexCount(), 0u);
}

TEST_F(MenuTest, EventsDoNotReachTheTable) {
    // Drops the entries made while the fixture filled the table, so the log covers the click
    // alone.
    model->takeLog();
    gui3::MouseEvent press;
    press.type = gui3::MouseEvent::Press;
    press.position = {20, 5};
    menu->fireMouseEvent(press);
    press.type = gui3::MouseEvent::Release;
    menu->fireMouseEvent(press);
    EXPECT_EQ(menu->getTable().getSelectedRow(), -1);
    EXPECT_TRUE(model->takeLog().empty());
}

TEST_F(MenuTest, ModelOutlivingTheMenuIsLeftClean) {
    auto standalone = std::make_unique<gui3::Menu>();
    standalone->getTable().setViewModel(model);
    standalone->getTable().setSize(100, 30);
    EXPECT_EQ(model->getParentWidget(), &standalone->getTable());
    standalone.reset();
    // Fired after the menu is gone: a callback still registered for its table would run on a
    // destroyed object.
    model->fire(gui3::TableViewModel::Event::ContentChanged);
    model->fire(gui3::TableViewModel::Event::LayoutChanged);
    EXPECT_EQ(model->getParentWidget(), nullptr);
}

}  // namespace
