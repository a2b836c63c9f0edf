/*
 * Lets a test steer a FileWatcher from outside: the test and the watcher hold the same State, so
 * the test can queue notifications, switch on failures and read the request after the factory has
 * given the watcher away.
 */
#pragma once

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/FileWatcher.h"

namespace platform {

// Test stand-in: records the watch request and delivers notifications that the test queues.
class FakeFileWatcher : public FileWatcher {
public:
    struct State {
        std::string directory;
        int kinds = 0;
        bool recursive = false;
        int watchCalls = 0;
        bool failWatch = false;
        bool failPoll = false;
        std::deque<WatchNotification> pending;
    };

    explicit FakeFileWatcher(std::shared_ptr<State> state) : state(std::move(state)) {}

    void watch(const std::string& directory, int kinds, bool recursive) override {
        // Counted before the failure check, so refused calls count too.
        ++state->watchCalls;
        if (state->failWatch) throw std::runtime_error("watch refused");
        state->directory = directory;
        state->kinds = kinds;
        state->recursive = recursive;
    }

    void poll(const Handler& handler) override {
        if (state->failPoll) throw std::runtime_error("poll failed");
        while (!state->pending.empty()) {
            // Copied and removed before the handler runs, so the handler may queue more, which
            // this same loop then delivers.
            WatchNotification next = state->pending.front();
            state->pending.pop_front();
            handler(next);
        }
    }

    static FileWatcherFactory factory(std::shared_ptr<State> state) {
        // Every watcher made by this factory shares the one state.
        return [state] { return std::make_unique<FakeFileWatcher>(state); };
    }

private:
    std::shared_ptr<State> state;
};

}  // namespace platform
