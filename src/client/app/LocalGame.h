#pragma once

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <functional>
#include <string>

#include "audio/AudioPlayer.h"
#include "cfg/Config.h"
#include "client/graphics/GraphicsManager.h"
#include "client/input/InputManager.h"
#include "ecs/DefinitionLoader.h"
#include "ecs/EntityManager.h"
#include "ecs/SnapshotManager.h"
#include "foundation/CallbackManager.h"
#include "foundation/Logger.h"
#include "gui3/core/Widget.h"
#include "host/AbstractGame.h"
#include "host/PerformanceCounter.h"
#include "host/ScriptManager.h"
#include "res/AsyncPackageCompiler.h"
#include "res/ResourceLoader.h"
#include "res/SourceAggregator.h"
#include "scriptdata/ArrayContext.h"

namespace qor {

// The game as the windowed client runs it: the game interface of the engine's managers and
// bridges, and the widget that shows it. Owns every manager of one game run, runs the
// script's tick event from its widget tick and draws the script's graphics.
class LocalGame : public AbstractGame, public gui3::Widget {
public:
    explicit LocalGame(res::SourceAggregator& resources);
    // Finalizes while every part exists, then closes the Lua state, then the members go.
    ~LocalGame() override;
    LocalGame(const LocalGame&) = delete;
    LocalGame& operator=(const LocalGame&) = delete;

    cfg::Config& getConfig() const override { return config(); }
    res::SourceAggregator& getResources() const override { return resourceLoader.getCombinedSource(); }
    CallbackManager<>::Handle addTickCallback(std::function<void()> callback, int priority) override;
    void showError(std::string message) override;
    // Closes the application's windows after the current frame.
    void exit() override;

    virtual void reset();
    virtual void cleanUp();
    void finalize();
    bool isFinalized() const { return finalized; }
    void tick();
    void onRender(sf::RenderTarget& target, sf::RenderStates states) const override;

    // The target frame time for a framerate limit; detached widgets aim at 60 frames.
    static sf::Time targetFrameTime(const gui3::Application* application);

    ScriptManager& getScriptManager() { return scriptManager; }
    const ScriptManager& getScriptManager() const { return scriptManager; }
    ResourceLoader& getResourceLoader() { return resourceLoader; }
    const ResourceLoader& getResourceLoader() const { return resourceLoader; }
    GraphicsManager& getGraphicsManager() { return graphicsManager; }
    sfx::AudioPlayer& getAudioPlayer() { return audioPlayer; }
    InputManager& getInputManager() { return inputManager; }
    ecs::EntityManager& getEntityManager() { return entityManager; }
    PerformanceCounter& getPerformanceCounter() { return performanceCounter; }

protected:
    // What the most-derived destructor runs first: the game's clean-up while every part
    // lives, then the Lua state closed while the bridges its finalizers may reach live.
    void shutDown();
    // Appends bridges to the list every fresh Lua state loads.
    void appendBridges(const ScriptManager::BridgeList& more);

private:
    ScriptManager::BridgeList makeBridges();
    void handleKeyPress(const gui3::KeyEvent& event);
    void callTickEvent();
    void runDeferredExit(const std::weak_ptr<void>& liveness);

    qorc::ArrayContext arrayContext;
    ResourceLoader resourceLoader;
    AsyncPackageCompiler packageCompiler;
    GraphicsManager graphicsManager;
    sfx::AudioPlayer audioPlayer;
    InputManager inputManager;
    ScriptManager scriptManager;
    ecs::EntityManager entityManager;
    ecs::DefinitionLoader definitionLoader;
    ecs::SnapshotManager snapshotManager;
    // Drawing, a const operation, stores its time here.
    mutable PerformanceCounter performanceCounter;
    bool finalized = false;
    Logger logger{"LocalGame"};
};

}  // namespace qor
