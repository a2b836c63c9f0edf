#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProcessRunner.h"

namespace platform {

struct DialogRequest {
    enum Type : int { OpenFile = 0, SaveFile = 1, SelectFolder = 2 };

    Type type = OpenFile;
    std::string title;
    std::string defaultPath;
    std::string filterDescription;
    std::vector<std::string> filterPatterns;
    bool multiSelect = false;
};

// Shows a native file dialog and blocks until it closes. The answer is the chosen path,
// several paths joined by "|" for a multi-selection, or nothing when cancelled.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    virtual std::optional<std::string> show(const DialogRequest& request) = 0;
    // Closes every dialog still open; their show() calls answer nothing.
    virtual void cancelAll() = 0;
};

// zenity, or kdialog when zenity is missing. Without either tool or without a display
// every dialog counts as cancelled.
class ToolDialogBackend : public DialogBackend {
public:
    ToolDialogBackend();
    explicit ToolDialogBackend(std::shared_ptr<ProcessRunner> runner);
    std::optional<std::string> show(const DialogRequest& request) override;
    void cancelAll() override;

    static std::vector<std::string> zenityArguments(const DialogRequest& request);
    static std::vector<std::string> kdialogArguments(const DialogRequest& request);

private:
    std::shared_ptr<ProcessRunner> runner;
};

// Test stand-in: each show() waits until the test answers it (or cancelAll is called).
class FakeDialogBackend : public DialogBackend {
public:
    std::optional<std::string> show(const DialogRequest& request) override {
        std::unique_lock<std::mutex> lock(mutex);
        requests.push_back(request);
        ++open;
        changed.notify_all();
        changed.wait(lock, [this] { return pending.has_value() || cancelled; });
        --open;
        std::optional<std::string> reply = cancelled ? std::nullopt : *pending;
        pending.reset();
        changed.notify_all();
        return reply;
    }
    void cancelAll() override {
        std::lock_guard<std::mutex> lock(mutex);
        cancelled = true;
        changed.notify_all();
    }

    // Blocks until a dialog is open, then gives it this answer.
    void answer(std::optional<std::string> reply) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return open > 0 && !pending.has_value(); });
        pending = std::optional<std::string>(std::move(reply));
        changed.notify_all();
    }
    void waitUntilOpen() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return open > 0; });
    }
    std::vector<DialogRequest> takeRequests() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::move(requests);
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<DialogRequest> requests;
    std::optional<std::optional<std::string>> pending;
    int open = 0;
    bool cancelled = false;
};

}  // namespace platform
