// The maximised state through a real X display, with the test playing the window manager.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/desktop/X11WindowPlacement.h"

// Last: Xlib defines macros that clash with names in other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The placement object is not given this fixture's connection, so the two sides meet only at the X
// server. Changes made here must be flushed with XSync before the placement can be expected to see
// them.
class X11WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = platform::openDisplay();
        if (!display) GTEST_SKIP() << "no X display";
        window = XCreateSimpleWindow(display.get(), DefaultRootWindow(display.get()), 0, 0, 10, 10, 0, 0, 0);
        // Xlib buffers requests; without this the server might not know the window yet when the
        // placement asks about it.
        XSync(display.get(), False);
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when there is no connection.
        if (display) XDestroyWindow(display.get(), window);
    }

    Atom atom(const char* name) { return XInternAtom(display.get(), name, False); }
    void setStates(std::vector<Atom> states) {
        // Xlib reads format 32 data as an array of long, even where long has 64 bits.
        std::vector<long> values(states.begin(), states.end());
        XChangeProperty(display.get(), window, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
        XSync(display.get(), False);
    }

    platform::DisplayConnection display;
    Window window = 0;
    platform::X11WindowPlacement placement;
};

TEST_F(X11WindowPlacementTest, MaximisedMeansBothDirections) {
    EXPECT_FALSE(placement.isMaximized(window));
    setStates({atom("_NET_WM_STATE_MAXIMIZED_VERT")});
    EXPECT_FALSE(placement.isMaximized(window));
    // An unrelated state comes first, so looking at the first entry alone would not be enough.
    setStates({atom("_NET_WM_STATE_ABOVE"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"),
               atom("_NET_WM_STATE_MAXIMIZED_VERT")});
    EXPECT_TRUE(placement.isMaximized(window));
    setStates({});
    EXPECT_FALSE(placement.isMaximized(window));
    EXPECT_FALSE(placement.isMaximized(0));
}

TEST_F(X11WindowPlacementTest, RequestsGoToTheWindowManager) {
    // This mask makes the test the receiver of window manager requests. X grants it to one client
    // at a time, so no window manager may be running on the display.
    XSelectInput(display.get(), DefaultRootWindow(display.get()), SubstructureRedirectMask);
    XSync(display.get(), False);
    for (const bool maximize : {true, false}) {
        placement.setMaximized(window, maximize);
        XEvent event{};
        bool received = false;
        // The message arrives in its own time, so it is polled for up to 200 times 5 ms, about a
        // second.
        for (int attempt = 0; attempt < 200 && !received; ++attempt) {
            received = XCheckTypedEvent(display.get(), ClientMessage, &event);
            if (!received) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(received);
        EXPECT_EQ(event.xclient.window, window);
        EXPECT_EQ(event.xclient.message_type, atom("_NET_WM_STATE"));
        // The first value is the action, 1 to add and 0 to remove; both directions travel in one
        // message.
        EXPECT_EQ(event.xclient.data.l[0], maximize ? 1 : 0);
        EXPECT_EQ(static_cast<Atom>(event.xclient.data.l[1]), atom("_NET_WM_STATE_MAXIMIZED_VERT"));
        EXPECT_EQ(static_cast<Atom>(event.xclient.data.l[2]), atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    }
    XSelectInput(display.get(), DefaultRootWindow(display.get()), NoEventMask);
}

}  // namespace
