#pragma once

#include <mutex>
#include <string>

namespace platform {

// Text clipboard.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual std::string getText() = 0;
    virtual void setText(const std::string& text) = 0;
};

// The desktop's clipboard through the window layer; needs a display.
class DesktopClipboard : public ClipboardBackend {
public:
    std::string getText() override;
    void setText(const std::string& text) override;
};

// A buffer inside this process: the clipboard where no display exists, and the test fake.
class MemoryClipboard : public ClipboardBackend {
public:
    std::string getText() override {
        std::lock_guard<std::mutex> lock(mutex);
        return text;
    }
    void setText(const std::string& newText) override {
        std::lock_guard<std::mutex> lock(mutex);
        text = newText;
    }

private:
    std::mutex mutex;
    std::string text;
};

// True when an X display can be opened.
bool displayAvailable();

// The desktop clipboard when a display exists, otherwise an in-process buffer; chosen once.
ClipboardBackend& systemClipboard();

}  // namespace platform
