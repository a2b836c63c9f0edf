/*
 * Runs one scripted game inside a widget, joining the script manager to the graphics, audio,
 * input, entity and resource objects that the Lua bridges expose. The constructor wires these
 * together and registers callbacks. Each tick then updates the performance counter and calls the
 * scripts' Tick event, while onRender draws the graphics manager. A configured key runs reset(),
 * which cleans up and initialises the scripts again. Closing the window cleans up through
 * finalize(); shutDown(), also run by the destructor, closes the script state after that.
 */
#include "client/app/LocalGame.h"

#include <SFML/System/Clock.hpp>
#include <exception>
#include <memory>

#include "gui3/core/Application.h"
#include "gui3/core/Key.h"
#include "lua/Ref.h"
#include "scripting/bridges/ArrayBridge.h"
#include "scripting/bridges/ConfigBridge.h"
#include "scripting/bridges/CoreBridge.h"
#include "scripting/bridges/DebugBridge.h"
#include "scripting/bridges/EntityBridge.h"
#include "scripting/bridges/EntitySchemaBridge.h"
#include "scripting/bridges/EntitySnapshotBridge.h"
#include "scripting/bridges/PerformanceBridge.h"
#include "scripting/bridges/ResourceBridge.h"
#include "scripting/bridges/ScriptBridge.h"
#include "scripting/bridges/UtilityBridge.h"
#include "scripting/bridges/client/AudioBridge.h"
#include "scripting/bridges/client/GraphicsBridge.h"
#include "scripting/bridges/client/InputBridge.h"
#include "scripting/bridges/client/WindowBridge.h"
#include "shell/ExternalAssetPath.h"

namespace qor {
namespace {

using BoolKey = cfg::PrimitiveType<cfg::detail::BoolKey, false>;
using StringKey = cfg::PrimitiveType<cfg::detail::StringKey, false>;

const BoolKey debugResetEnabled("qor.game.debug.reset.enabled");
const StringKey debugResetKey("qor.game.debug.reset.key");

constexpr std::int64_t microsecondsPerSecond = 1'000'000;
// One frame at 60 per second, in whole microseconds.
constexpr std::int64_t detachedFrameMicroseconds = 16'666;

}  // namespace

LocalGame::LocalGame(res::SourceAggregator& resources)
    : resourceLoader(resources),
      graphicsManager(*this),
      audioPlayer(*this),
      inputManager(*this),
      scriptManager(*this) {
    setComplexOverride(true);
    // The graphics manager and the resource loader share the one array context that ArrayBridge
    // also gets, and cleanUp() clears it for all of them.
    graphicsManager.setArrayContext(&arrayContext);
    resourceLoader.setArrayContext(&arrayContext);
    resourceLoader.setExternalAssetPath(ExternalAssetPath::getInstance().getFolder());
    definitionLoader.setManager(&entityManager);
    snapshotManager.setManager(&entityManager);
    addKeyboardCallback([this](gui3::KeyEvent event) { handleKeyPress(event); }, gui3::KeyEvent::Press, 0);
    gui3::Widget::addTickCallback([this] { tick(); }, 0);
    addStateCallback([this](gui3::StateEvent) { finalize(); }, gui3::StateEvent::WindowClosed, 0);
    // The bridges are only handed over here; init() is first called by reset().
    scriptManager.setBridges(makeBridges());
}

LocalGame::~LocalGame() { shutDown(); }

// finalize() must come first, because its CleanUp event still needs the script state. If the
// window was closed earlier, finalize() does nothing, and the removal below catches sources
// mounted since then.
void LocalGame::shutDown() {
    finalize();
    // Nothing of the scripts' may reach into their state once it is closed.
    resourceLoader.removeOwnedSources();
    scriptManager.resetState();
}

// The bridges in the order every fresh Lua state loads them.
ScriptManager::BridgeList LocalGame::makeBridges() {
    return {
        std::make_shared<lua::CoreBridge>(*this),
        std::make_shared<lua::ScriptBridge>(scriptManager),
        std::make_shared<lua::ConfigBridge>(*this),
        std::make_shared<lua::InputBridge>(inputManager),
        std::make_shared<lua::EntityBridge>(entityManager),
        std::make_shared<lua::EntitySchemaBridge>(*this, definitionLoader),
        std::make_shared<lua::EntitySnapshotBridge>(snapshotManager),
        std::make_shared<lua::GraphicsBridge>(graphicsManager),
        std::make_shared<lua::WindowBridge>(*this),
        std::make_shared<lua::AudioBridge>(audioPlayer),
        std::make_shared<lua::ResourceBridge>(resourceLoader, packageCompiler),
        std::make_shared<lua::ArrayBridge>(arrayContext),
        std::make_shared<lua::UtilityBridge>(),
        std::make_shared<lua::PerformanceBridge>(performanceCounter),
        std::make_shared<lua::DebugBridge>(*this, scriptManager),
    };
}

// Works on a copy of the list and sets it back whole; the added bridges come after the existing
// ones and so load after them.
void LocalGame::appendBridges(const ScriptManager::BridgeList& more) {
    ScriptManager::BridgeList bridges = scriptManager.getBridges();
    bridges.insert(bridges.end(), more.begin(), more.end());
    scriptManager.setBridges(std::move(bridges));
}

CallbackManager<>::Handle LocalGame::addTickCallback(std::function<void()> callback, int priority) {
    // The qualified name selects the widget's function; without it this method would call itself
    // endlessly.
    return gui3::Widget::addTickCallback(std::move(callback), priority);
}

void LocalGame::showError(std::string message) { logger.error("{}", message); }

void LocalGame::exit() {
    gui3::Application* application = getParentApplication();
    if (application == nullptr) {
        logger.warn("Attempt to exit a game that belongs to no application");
        return;
    }
    // The exit is only queued here. The application found above is not carried along, since the
    // parent can change before the queued call runs.
    application->invokeLater([this, liveness = getLivenessToken()] { runDeferredExit(liveness); }, 0);
}

// The widget may have left its application (or died) since the exit was asked for.
void LocalGame::runDeferredExit(const std::weak_ptr<void>& liveness) {
    if (liveness.expired()) return;
    gui3::Application* application = getParentApplication();
    if (application == nullptr) {
        logger.warn("Attempt to exit a game that belongs to no application");
        return;
    }
    application->exit();
}

void LocalGame::reset() {
    // Cleaning up before init() lets the old scripts receive their CleanUp event and empties the
    // entities, arrays and graphics before the new start.
    cleanUp();
    scriptManager.init();
}

void LocalGame::cleanUp() {
    resourceLoader.removeOwnedSources();
    packageCompiler.clear();
    if (scriptManager.hasEventFunction()) {
        try {
            scriptManager.callEventFunction(ScriptManager::Event::CleanUp, lua::Ref());
        } catch (const std::exception& error) {
            // A failing script handler is only logged, so that the rest of the clean-up still
            // runs.
            logger.error("Error during clean-up: {}", error.what());
        }
    }
    // What the clean-up event mounted goes too, before the script state that answers it closes.
    resourceLoader.removeOwnedSources();
    graphicsManager.reset();
    audioPlayer.stopAll();
    // Assigning a new manager empties the old one in place. Its address stays the same, so the
    // pointers given to the definition loader and snapshot manager in the constructor remain
    // valid.
    entityManager = ecs::EntityManager();
    definitionLoader.reset();
    arrayContext.clear();
}

void LocalGame::finalize() {
    // Both the window-closed callback and shutDown() come here; the flag keeps the second call
    // from sending the CleanUp event again.
    if (finalized) return;
    cleanUp();
    finalized = true;
}

sf::Time LocalGame::targetFrameTime(const gui3::Application* application) {
    if (application == nullptr) return sf::microseconds(detachedFrameMicroseconds);
    const int limit = application->getFramerateLimit();
    // A limit of 0 means no limit and has to be answered before the division. A limit of 60 gives
    // 1000000 / 60 = 16666 microseconds, a limit of 144 gives 6944.
    if (limit == 0) return sf::Time::Zero;
    return sf::microseconds(microsecondsPerSecond / limit);
}

void LocalGame::tick() {
    performanceCounter.setTargetTime(targetFrameTime(getParentApplication()));
    performanceCounter.tick();
    // The performance counter keeps running after a script error, but the Tick event is withheld
    // as long as an error is stored.
    if (!scriptManager.getError().empty()) return;
    callTickEvent();
}

void LocalGame::callTickEvent() {
    try {
        sf::Clock clock;
        scriptManager.callEventFunction(ScriptManager::Event::Tick, lua::Ref());
        performanceCounter.setTickTime(clock.getElapsedTime());
    } catch (const std::exception& error) {
        // Storing the message makes tick() skip this call in later frames, so a broken handler
        // doesn't fail anew each frame. The tick time keeps its earlier value, as the exception
        // skips setTickTime.
        scriptManager.setError(error.what());
    }
}

void LocalGame::handleKeyPress(const gui3::KeyEvent& event) {
    if (event.type != gui3::KeyEvent::Press) return;
    cfg::Config& configuration = config();
    // The setting and the key name are looked up at each press, not once at construction.
    if (!configuration.getCachedValue(debugResetEnabled)) return;
    const gui3::Key resetKey = gui3::Key::fromString(configuration.getCachedValue(debugResetKey));
    // A name missing from the key table names no key, not the unknown key.
    if (resetKey == gui3::Key::NONE || !(resetKey == event.key)) return;
    reset();
}

void LocalGame::onRender(sf::RenderTarget& target, sf::RenderStates states) const {
    sf::Clock clock;
    target.draw(graphicsManager, states);
    // The time covers only the draw call above, not the rest of the frame.
    performanceCounter.setRenderTime(clock.getElapsedTime());
}

}  // namespace qor
