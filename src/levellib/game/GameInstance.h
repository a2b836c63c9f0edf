// The runtime's game object that hosts the application: it holds the application as its
// delegate and runs its start, render and update steps.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"

namespace ossar {

class Application {
public:
    virtual ~Application() = default;
    virtual void OnCreate() = 0;
    virtual void OnSuspend() {}
    virtual void OnResume() {}
    virtual void OnUpdate() = 0;
    virtual void OnRender() = 0;
};

class GameInstance {
public:
    // The new instance becomes the current game.
    GameInstance();
    ~GameInstance();
    GameInstance(const GameInstance&) = delete;
    GameInstance& operator=(const GameInstance&) = delete;

    // The current game, or null.
    static GameInstance* current();

    Application* delegate() const { return delegate_.get(); }
    void setDelegate(Ref<Application> delegate) { delegate_ = std::move(delegate); }

    // Marks the game started, then runs the application's OnCreate.
    void Start();
    // OnUpdate while started and not suspended.
    void UpdateStep();
    // OnRender while started.
    void RenderStep();
    bool started() const { return started_; }

private:
    Ref<Application> delegate_;
    bool started_ = false;
    bool suspended_ = false;
};

// The runtime clock in milliseconds.
int32_t RuntimeMilliseconds();

}  // namespace ossar
