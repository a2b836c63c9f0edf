// bridge.window over a game widget in a real window, and over one in no window.
#include <gtest/gtest.h>

#include <SFML/Window/VideoMode.hpp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/graphics/WindowSizeLimit.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "lua/LuaManager.h"
#include "lua/LuaTestHelpers.h"
#include "platform/desktop/FakeWindowPlacement.h"
#include "scripting/bridges/client/WindowBridge.h"
#include "support/LogCapture.h"

namespace {

// Joins a widget, the window bridge built on that widget and a Lua state into which the bridge is
// loaded. A test that calls openWindow() gets the widget inside an interface with an 800x600
// window; one that does not call it works with a widget that belongs to no interface. Members are
// destroyed in reverse order, so the Lua state goes before the bridge loaded into it, and the
// bridge before the widget it refers to.
class WindowBridgeTest : public ::testing::Test {
protected:
    WindowBridgeTest() {
        // The framerate messages are trace records, so the logger must let that level through for
        // the first test to see them.
        Logger("WindowBridge").getSpdLogger()->set_level(spdlog::level::trace);
        bridge.load(lua);
        luaL_openlibs(L());
        interface.setWindowPlacement(placement);
    }
    void openWindow() {
        // Adding the widget under the root container is what ties it to the interface; the bridge
        // finds its window through the widget.
        interface.getRootContainer().add(game);
        interface.resize({800, 600}, false);
        interface.openWindow();
        gltest::pinLoadedDrivers();
    }
    lua_State* L() const { return lua.getState(); }
    void run(const std::string& code) const { luatest::run(L(), code); }
    std::string eval(const std::string& code) const { return luatest::eval<std::string>(L(), code); }

    guitest::TestApplication app;
    platform::FakeWindowPlacement placement;
    gui3::Interface interface { &app };
    std::shared_ptr<gui3::Widget> game = std::make_shared<gui3::Widget>();
    lua::WindowBridge bridge{*game};
    lua::LuaManager lua;
    testsupport::LogCapture log{{"WindowBridge"}, testsupport::LogCapture::LoggersLevel};
};

TEST_F(WindowBridgeTest, QueriesAndChangesTheWindowOfTheWidget) {
    openWindow();
    EXPECT_EQ(eval("return bridge.window.getWidth() .. 'x' .. bridge.window.getHeight()"), "800x600");
    EXPECT_EQ(eval("return tostring(bridge.window.isFullscreen())"), "false");
    EXPECT_EQ(eval("return tostring(bridge.window.isMaximized())"), "false");
    // The argument is judged by Lua truth, not by type: the number 1 maximizes and nil restores.
    run("bridge.window.setMaximized(1)");
    EXPECT_EQ(eval("return tostring(bridge.window.isMaximized())"), "true");
    run("bridge.window.setMaximized(nil)");
    EXPECT_FALSE(interface.isMaximized());

    EXPECT_EQ(eval("return bridge.window.getFramerateLimit()"), "60");
    // 29.5 is rounded to 30 rather than cut to 29, while the -1 below is passed on and read back
    // unchanged.
    run("bridge.window.setFramerateLimit(29.5)");
    EXPECT_EQ(app.getFramerateLimit(), 30);
    run("bridge.window.setFramerateLimit(-1)");
    EXPECT_EQ(eval("return bridge.window.getFramerateLimit()"), "-1");
    // Nothing took the log before this point, so the exact match also shows that the queries and
    // the maximizing above wrote nothing to it.
    EXPECT_EQ(log.take(), "trace|Changing framerate limit to 30\ntrace|Changing framerate limit to -1\n");
}

TEST_F(WindowBridgeTest, ChangeModeChecksTheSizeAndRoundsHalvesAway) {
    openWindow();
    struct Row {
        const char* call;
        const char* warning;
    };
    // A value is rounded before it is checked: -0.4 and 0.4 both become 0 and are refused as 0x0.
    // Text that is no number counts as 0. The large values are chosen so that their low 32 bits
    // could look usable: 2^32 + 640 is 4294967936, whose low 32 bits are 640, and the warning has
    // to show the full number.
    const Row invalid[] = {
        {"bridge.window.changeMode(0, 600, false)",
         "warning|Attempt to change window to invalid size 0x600\n"},
        {"bridge.window.changeMode(800, -1, true)",
         "warning|Attempt to change window to invalid size 800x-1\n"},
        {"bridge.window.changeMode(-0.4, 0.4, true)",
         "warning|Attempt to change window to invalid size 0x0\n"},
        {"bridge.window.changeMode('wide', 600)", "warning|Attempt to change window to invalid size 0x600\n"},
        // Past the window system's 16 bits; 65536 would wrap to 0 and end the process.
        {"bridge.window.changeMode(65536, 600)",
         "warning|Attempt to change window to invalid size 65536x600\n"},
        // Judged before narrowing: 2^32 + 640 is no 640.
        {"bridge.window.changeMode(800, 2^32 + 70000)",
         "warning|Attempt to change window to invalid size 800x4295037296\n"},
        {"bridge.window.changeMode(2^32 + 640, 480)",
         "warning|Attempt to change window to invalid size 4294967936x480\n"},
        {"bridge.window.changeMode(2^31, 480)",
         "warning|Attempt to change window to invalid size 2147483648x480\n"},
        {"bridge.window.changeMode(-2^32 + 640, 480)",
         "warning|Attempt to change window to invalid size -4294966656x480\n"},
        {"bridge.window.changeMode(800, 1/0)", "warning|Attempt to change window to invalid size 800xinf\n"},
    };
    for (const Row& row : invalid) {
        SCOPED_TRACE(row.call);
        run(row.call);
        // An exact match means one warning per call and no trace of a mode change beside it.
        EXPECT_EQ(log.take(), row.warning);
        EXPECT_EQ(interface.getSize(), sf::Vector2u(800, 600));
        EXPECT_FALSE(interface.isFullscreen());
    }
    // 1279.5 lies halfway and goes up to 1280. The render target is compared as well as the
    // bridge's answer, so a size that was merely remembered would not pass.
    run("bridge.window.changeMode(1279.5, 720, false)");
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(interface.getRenderTarget().getSize(), sf::Vector2u(1280, 720));
    EXPECT_EQ(eval("return bridge.window.getWidth() .. 'x' .. bridge.window.getHeight()"), "1280x720");
    EXPECT_FALSE(interface.isFullscreen());
}

// The sizes run in a process of their own: a size that gets through crashes the process in the
// window system or at the next drawing, which the parent then reports.
TEST_F(WindowBridgeTest, SizesTheDisplayOrTheContextCannotHoldAreRefusedAndTheWindowStaysDrawable) {
    // In this style the child process runs the test program again from the start instead of
    // continuing a fork of the parent, which may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The window is opened inside the lambda so that it exists in the child process, where the
    // statement runs, and not in the parent.
    const auto refuseAndDraw = [this] {
        openWindow();
        interface.getRootContainer().setRendererOverride(&app.getRenderer());
        interface.process();
        // The limit depends on the machine, so it is asked for at run time. One more than it, on
        // either axis, has to be refused.
        const sf::Vector2u largest = qorc::largestWindowSize();
        const std::string over = std::to_string(largest.x + 1);
        // These sizes all fit into 16 bits or lie one past the limit, so a check against 65535
        // alone would let them through.
        const std::string calls[] = {
            "bridge.window.changeMode(65535, 65535, false)", "bridge.window.changeMode(32768, 32768, false)",
            "bridge.window.changeMode(40000, 40000, true)",  "bridge.window.changeMode(" + over + ", 600)",
            "bridge.window.changeMode(800, " + over + ")",
        };
        // A failed expectation in the child would not reach the parent. The outcome is gathered
        // here and handed over as the exit code, with the details on stderr.
        bool refused = true;
        for (const std::string& call : calls) {
            run(call);
            interface.process();
            const std::string warning = log.take();
            // rfind with position 0 matches at the start of the text only, so this tests for a
            // prefix.
            if (warning.rfind("warning|Attempt to change window to invalid size ", 0) != 0 ||
                interface.getSize() != sf::Vector2u(800, 600) || interface.isFullscreen()) {
                std::fprintf(stderr, "not refused: %s (%s)\n", call.c_str(), warning.c_str());
                refused = false;
            }
        }
        // The largest width the context draws, with a small height, still goes through.
        run("bridge.window.changeMode(" + std::to_string(largest.x) + ", 64, false)");
        interface.process();
        const bool largestTaken = log.take().empty() && interface.getSize() == sf::Vector2u(largest.x, 64);
        // The upper bound of 32767 keeps the 32768 call above really out of range; the lower bound
        // of 1024 catches a limit so small that ordinary windows would be refused.
        std::exit(refused && largestTaken && largest.x >= 1024 && largest.x <= 32767 ? 0 : 1);
    };
    // The empty pattern accepts whatever the child prints; the exit code alone decides.
    EXPECT_EXIT(refuseAndDraw(), ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowBridgeTest, ADetachedWidgetWarnsAndAnswersNeutralValues) {
    struct Row {
        const char* call;
        const char* result;
        const char* warning;
    };
    // changeMode(0, 0, false) warns about the missing interface and not about the size, so the
    // connection is checked first.
    const Row rows[] = {
        {"bridge.window.getWidth()", "0", "Attempt to query window size without a connected interface"},
        {"bridge.window.getHeight()", "0", "Attempt to query window size without a connected interface"},
        {"bridge.window.isFullscreen()", "false",
         "Attempt to query fullscreen state without a connected interface"},
        {"bridge.window.setMaximized(true)", "nothing",
         "Attempt to change maximization state without a connected interface"},
        {"bridge.window.isMaximized()", "false",
         "Attempt to query maximization state without a connected interface"},
        {"bridge.window.changeMode(0, 0, false)", "nothing",
         "Attempt to change window mode without a connected interface"},
        {"bridge.window.getFramerateLimit()", "0",
         "Attempt to query framerate limit without a connected interface"},
        {"bridge.window.setFramerateLimit(30)", "nothing",
         "Attempt to change framerate limit without a connected interface"},
    };
    // Inside a container that lies in no window, and then in nothing at all.
    auto panel = std::make_shared<gui3::Panel>();
    panel->add(game);
    // The first pass runs with the widget in the panel. The reset at its end drops the panel, so
    // the second pass runs with the widget alone.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.call);
            // Wrapping the call in a table tells a function that returns nothing from one that
            // returns false: the first gives an empty table and 'nothing', the second one element
            // and 'false'.
            EXPECT_EQ(eval(std::string("local r = {") + row.call +
                           "} return #r == 0 and 'nothing' or tostring(r[1])"),
                      row.result);
            EXPECT_EQ(log.take(), std::string("warning|") + row.warning + "\n");
        }
        panel.reset();
    }
    // Still the starting value, so setFramerateLimit(30) on the detached widget did not reach the
    // application.
    EXPECT_EQ(app.getFramerateLimit(), 60);
    // The video modes need neither window nor application.
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    // The count is checked apart from the values, so a third result would be noticed.
    EXPECT_EQ(eval("return select('#', bridge.window.getDesktopMode()) .. ' ' .. "
                   "table.concat({bridge.window.getDesktopMode()}, 'x')"),
              "2 " + std::to_string(desktop.width) + "x" + std::to_string(desktop.height));
    // Both sides are joined into one text in list order, so the script must see the modes in the
    // same order as SFML reports them.
    std::string expected;
    for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes())
        expected += std::to_string(mode.width) + "x" + std::to_string(mode.height) + " ";
    EXPECT_EQ(eval(R"(
        local text = ''
        for i, mode in ipairs(bridge.window.listVideoModes()) do text = text .. mode.width .. 'x' .. mode.height .. ' ' end
        return text)"),
              expected);
    // Without this, two empty lists would compare equal and prove nothing.
    EXPECT_NE(expected, "");
    EXPECT_EQ(log.take(), "");
}

}  // namespace
