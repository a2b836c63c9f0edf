#pragma once

#include "cfg/Config.h"
#include "ecs/DefinitionLoader.h"
#include "ecs/EntityManager.h"
#include "ecs/SnapshotManager.h"
#include "foundation/CallbackManager.h"
#include "foundation/Logger.h"
#include "host/AbstractGame.h"
#include "host/NetworkClientManager.h"
#include "host/NetworkServerManager.h"
#include "host/PerformanceCounter.h"
#include "host/ScriptManager.h"
#include "res/AsyncPackageCompiler.h"
#include "res/ResourceLoader.h"
#include "res/SourceAggregator.h"
#include "scriptdata/ArrayContext.h"

namespace qor {

// The game of the dedicated server: no window, graphics, audio or input. Owns every
// per-game manager, hands the game's bridges to its script host and runs one tick at a time.
class ServerGame : public AbstractGame {
public:
    ServerGame(cfg::Config& config, res::SourceAggregator& resources);
    // Cleans up once if not finalized, then empties the script state while the bridges and
    // managers its finalizers may reach still live.
    ~ServerGame() override;
    ServerGame(const ServerGame&) = delete;
    ServerGame& operator=(const ServerGame&) = delete;

    cfg::Config& getConfig() const override { return config; }
    res::SourceAggregator& getResources() const override { return resourceLoader.getCombinedSource(); }
    CallbackManager<>::Handle addTickCallback(std::function<void()> callback, int priority) override;
    void showError(std::string message) override;
    void exit() override { exitRequested = true; }
    // Also true once the process got SIGINT or SIGTERM.
    bool isExitRequested() const;

    virtual void tick();
    virtual void reset();
    virtual void cleanUp();
    void finalize();

    ScriptManager& getScriptManager() { return scriptManager; }
    const ScriptManager& getScriptManager() const { return scriptManager; }
    ResourceLoader& getResourceLoader() { return resourceLoader; }
    const ResourceLoader& getResourceLoader() const { return resourceLoader; }
    PerformanceCounter& getPerformanceCounter() { return performanceCounter; }
    ecs::EntityManager& getEntityManager() { return entityManager; }
    NetworkClientManager& getNetworkClientManager() { return networkClientManager; }
    const NetworkClientManager& getNetworkClientManager() const { return networkClientManager; }
    NetworkServerManager& getNetworkServerManager() { return networkServerManager; }
    const NetworkServerManager& getNetworkServerManager() const { return networkServerManager; }

private:
    ScriptManager::BridgeList makeBridges();
    void cleanUpOnce();
    void callTickEvent();

    cfg::Config& config;
    qorc::ArrayContext arrayContext;
    ResourceLoader resourceLoader;
    AsyncPackageCompiler packageCompiler;
    ScriptManager scriptManager;
    ecs::EntityManager entityManager;
    ecs::DefinitionLoader definitionLoader;
    ecs::SnapshotManager snapshotManager;
    CallbackManager<> tickCallbacks;
    NetworkClientManager networkClientManager;
    NetworkServerManager networkServerManager;
    PerformanceCounter performanceCounter;
    bool finalized = false;
    bool exitRequested = false;
    Logger logger;
};

}  // namespace qor
