/*
 * Checks a resource binding that looks files up through whatever application its widget belongs to
 * at the moment, and the fallback font handed out by the resource manager. The fixture writes a
 * real file into a temporary folder and makes that folder the application's source. The binding is
 * then queried and its events counted before the widget is attached, while it is attached and
 * after it is removed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/WidgetResourceBinding.h"
#include "res/DirectorySource.h"

namespace {

namespace stdfs = std::filesystem;

class WidgetResourceBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = stdfs::temp_directory_path() / ("gui3-binding-" + std::to_string(::getpid()));
        stdfs::create_directories(folder);
        // The stream is a temporary, so the text is flushed and the file closed at the end of this
        // statement, before anything can read it.
        std::ofstream(folder / "hello.txt") << "meadow";
        app.getResources().setSource(std::make_shared<::res::DirectorySource>(folder.string()));
    }
    void TearDown() override { stdfs::remove_all(folder); }

    stdfs::path folder;
    guitest::TestApplication app;
    // Must stay below app: it is built from the address of app and has to be destroyed first.
    gui3::Interface interface { &app };
};

TEST_F(WidgetResourceBindingTest, FollowsTheWidgetsApplication) {
    gui3::Widget widget;
    gui3::WidgetResourceBinding binding(widget);
    std::vector<::res::ResourceEvent> events;
    binding.addCallback([&](::res::ResourceEvent event) { events.push_back(event); },
                        ::res::AllResourceEvents);

    std::vector<char> data;
    // Without an application the lookups answer with false or an empty list; a missing source is
    // not an error.
    EXPECT_FALSE(binding.hasSource());
    EXPECT_FALSE(binding.resourceExists("hello.txt"));
    EXPECT_FALSE(binding.loadResource("hello.txt", data));
    EXPECT_TRUE(binding.getResourceList("", fs::ListFlags{}).empty());

    interface.getRootContainer().addWidget(widget);
    // Attaching swaps the whole source at once, which is reported as a single FolderModified with
    // an empty name.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, ::res::ResourceEvent::FolderModified);
    EXPECT_EQ(events[0].name, "");
    EXPECT_TRUE(binding.hasSource());
    EXPECT_TRUE(binding.resourceExists("hello.txt"));
    ASSERT_TRUE(binding.loadResource("hello.txt", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "meadow");

    // Events of the application's source are passed on while attached, not after.
    app.getResourceManager().getSource()->fireEvent({::res::ResourceEvent::FileAdded, "new.txt"});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "new.txt");
    interface.getRootContainer().removeWidget(widget);
    // Removal is itself announced, taking the count from 2 to 3. The event fired next leaves it at
    // 3, so the binding no longer listens to the source.
    EXPECT_EQ(events.size(), 3u);
    app.getResourceManager().getSource()->fireEvent({::res::ResourceEvent::FileAdded, "other.txt"});
    EXPECT_EQ(events.size(), 3u);
    EXPECT_FALSE(binding.resourceExists("hello.txt"));
}

TEST_F(WidgetResourceBindingTest, FallbackFontServedOnPageZero) {
    // The folder holds just hello.txt, so no font file stands behind this name and the result must
    // be the fallback, not null.
    const auto font = app.getResourceManager().acquireFont("any");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->isOnMainTexture());
    EXPECT_EQ(font->getFont()->firstChar, 32u);
    EXPECT_EQ(font->getFont()->lastChar, 127u);
    EXPECT_EQ(font->getMemoryUsage(), 20736u);
    EXPECT_EQ(font->getFont()->texture, app.getMainTexture());
}

}  // namespace
