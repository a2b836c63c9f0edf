/*
 * Wires the managers of a headless game to its script host and drives them through start, ticks
 * and clean-up. The constructor links the loaders to their shared state and hands the bridges
 * over; reset() then cleans up and starts the scripts, and must come before the first useful tick.
 * Each tick runs the callbacks, the network managers and last the script's tick event. The
 * finalized flag, shared by finalize() and the destructor, keeps the final clean-up from running
 * twice.
 */
#include "game/ServerGame.h"

#include <SFML/System/Clock.hpp>
#include <exception>
#include <memory>

#include "game/FrameTime.h"
#include "lua/Ref.h"
#include "platform/ExitSignal.h"
#include "scripting/bridges/ArrayBridge.h"
#include "scripting/bridges/ConfigBridge.h"
#include "scripting/bridges/CoreBridge.h"
#include "scripting/bridges/DebugBridge.h"
#include "scripting/bridges/EntityBridge.h"
#include "scripting/bridges/EntitySchemaBridge.h"
#include "scripting/bridges/EntitySnapshotBridge.h"
#include "scripting/bridges/NetworkClientBridge.h"
#include "scripting/bridges/NetworkServerBridge.h"
#include "scripting/bridges/PerformanceBridge.h"
#include "scripting/bridges/ResourceBridge.h"
#include "scripting/bridges/ScriptBridge.h"
#include "scripting/bridges/UtilityBridge.h"
#include "shell/ExternalAssetPath.h"

namespace qor {
ServerGame::ServerGame(cfg::Config& config, res::SourceAggregator& resources)
    : config(config), resourceLoader(resources), scriptManager(*this), logger("ServerGame") {
    resourceLoader.setArrayContext(&arrayContext);
    resourceLoader.setExternalAssetPath(ExternalAssetPath::getInstance().getFolder());
    definitionLoader.setManager(&entityManager);
    snapshotManager.setManager(&entityManager);
    // The bridges refer to managers declared after scriptManager, so they are handed over here,
    // once every member has been constructed.
    scriptManager.setBridges(makeBridges());
}

// The game's bridges, in the order every fresh Lua state loads them.
ScriptManager::BridgeList ServerGame::makeBridges() {
    return {
        std::make_shared<lua::CoreBridge>(*this),
        std::make_shared<lua::ScriptBridge>(scriptManager),
        std::make_shared<lua::ConfigBridge>(*this),
        std::make_shared<lua::EntityBridge>(entityManager),
        std::make_shared<lua::EntitySchemaBridge>(*this, definitionLoader),
        std::make_shared<lua::EntitySnapshotBridge>(snapshotManager),
        std::make_shared<lua::ResourceBridge>(resourceLoader, packageCompiler),
        std::make_shared<lua::ArrayBridge>(arrayContext),
        std::make_shared<lua::UtilityBridge>(),
        std::make_shared<lua::PerformanceBridge>(performanceCounter),
        std::make_shared<lua::DebugBridge>(*this, scriptManager),
        std::make_shared<lua::NetworkClientBridge>(networkClientManager),
        std::make_shared<lua::NetworkServerBridge>(networkServerManager, *this),
    };
}

ServerGame::~ServerGame() {
    cleanUpOnce();
    // Nothing of the scripts' may reach into their state once it is closed.
    resourceLoader.removeOwnedSources();
    // Finalizers of the script state run now, while every bridge and manager still lives.
    scriptManager.resetState();
}

CallbackManager<>::Handle ServerGame::addTickCallback(std::function<void()> callback, int priority) {
    // The mask 1 matches the 1 that tick() fires.
    return tickCallbacks.addCallback(std::move(callback), 1, priority);
}

void ServerGame::showError(std::string message) { logger.error("{}", message); }

// The flag is not set back by reset(), so a request to exit outlasts a restart of the scripts.
bool ServerGame::isExitRequested() const { return exitRequested || platform::isExitSignalled(); }

void ServerGame::tick() {
    // Read anew each tick, so a changed frame time in the configuration counts from the next tick.
    performanceCounter.setTargetTime(configuredFrameTime(config));
    performanceCounter.tick();
    tickCallbacks.fireCallback(1);
    networkClientManager.process();
    networkServerManager.process();
    // While an error text is set the script's tick event stays off, but callbacks and networking
    // go on.
    if (scriptManager.getError().empty()) callTickEvent();
}

void ServerGame::callTickEvent() {
    try {
        sf::Clock clock;
        scriptManager.callEventFunction(ScriptManager::Event::Tick, lua::Ref());
        // Skipped when the event throws, so the tick time measured before stays in place.
        performanceCounter.setTickTime(clock.getElapsedTime());
    } catch (const std::exception& error) {
        scriptManager.setError(error.what());
    }
}

void ServerGame::reset() {
    // The script's clean-up event runs in here, so it comes before the network managers are reset
    // and the scripts are initialised again.
    cleanUp();
    networkClientManager.reset();
    networkServerManager.reset();
    scriptManager.init();
}

void ServerGame::cleanUp() {
    // An exception from the clean-up event is only logged, so the steps after this block still
    // run.
    try {
        resourceLoader.removeOwnedSources();
        packageCompiler.clear();
        if (scriptManager.hasEventFunction())
            scriptManager.callEventFunction(ScriptManager::Event::CleanUp, lua::Ref());
    } catch (const std::exception& error) {
        logger.error("Error during clean-up: {}", error.what());
    }
    // What the clean-up event mounted goes too, before the script state that answers it closes.
    resourceLoader.removeOwnedSources();
    // Assigning a new manager keeps the object's address, so the pointers and references held by
    // the definition loader, snapshot manager and bridges stay valid.
    entityManager = ecs::EntityManager();
    definitionLoader.reset();
    arrayContext.clear();
}

void ServerGame::finalize() {
    if (finalized) return;
    cleanUp();
    finalized = true;
}

void ServerGame::cleanUpOnce() {
    if (finalized) return;
    // The destructor calls this, when overrides of a derived class can no longer run; the
    // qualified name names the version that does.
    ServerGame::cleanUp();
    finalized = true;
}

}  // namespace qor
