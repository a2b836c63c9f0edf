/*
 * Keeps a single current-game pointer, which a constructor takes and a destructor gives back, and
 * passes the start, update and render steps on to the delegate.
 */
#include "levellib/game/GameInstance.h"

#include "levellib/runtime/MilliClock.h"

namespace ossar {

namespace {
GameInstance*& currentGame() {
    static GameInstance* game = nullptr;
    return game;
}
}  // namespace

GameInstance::GameInstance() { currentGame() = this; }

GameInstance::~GameInstance() {
    // An older game destroyed after a newer one was made must leave the newer one registered.
    if (currentGame() == this) currentGame() = nullptr;
}

GameInstance* GameInstance::current() { return currentGame(); }

void GameInstance::Start() {
    started_ = true;
    if (delegate_) delegate_->OnCreate();
    GameCollectGarbage();
}

void GameInstance::UpdateStep() {
    if (started_ && !suspended_ && delegate_) delegate_->OnUpdate();
}

void GameInstance::RenderStep() {
    if (started_ && delegate_) delegate_->OnRender();
}

int32_t RuntimeMilliseconds() {
    static const SteadyMilliClock clock;
    return clock.milliseconds();
}

}  // namespace ossar
