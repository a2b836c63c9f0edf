#pragma once

#include <map>

#include "platform/desktop/WindowPlacement.h"

namespace platform {

// Remembers what was asked per window, as a window manager would apply it at once.
class FakeWindowPlacement : public WindowPlacement {
public:
    bool isMaximized(NativeWindow window) override {
        const auto found = maximized.find(window);
        return found != maximized.end() && found->second;
    }
    void setMaximized(NativeWindow window, bool value) override {
        maximized[window] = value;
        ++requests;
    }

    int getRequestCount() const { return requests; }

private:
    std::map<NativeWindow, bool> maximized;
    int requests = 0;
};

}  // namespace platform
