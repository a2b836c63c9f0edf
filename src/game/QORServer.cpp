#include "game/QORServer.h"

#include "game/FrameTime.h"
#include "platform/ExitSignal.h"

QORServer::QORServer() = default;

QORServer::~QORServer() {
    configCallbackHandle = CallbackManager<>::Handle();
    game.reset();
    application.reset();
}

int QORServer::run(const std::vector<std::string>& arguments) {
    platform::installExitSignalHandlers();
    application = std::make_unique<QORApplication>(arguments);
    if (!application->hasGameSettings()) return 1;
    application->loadAssets();
    game = std::make_unique<qor::ServerGame>(application->getConfig(), *application->getResources());
    configCallbackHandle = application->addConfigCallback([this] { updateConfig(); });
    updateConfig();
    game->reset();
    // The script host has logged why the init script failed; a server has nobody to retry it.
    const bool started = game->getScriptManager().hasInitSucceeded();
    while (started && !game->isExitRequested()) runFrame();
    // A game whose last tick ended in a script error (a script that asks to exit and then raises
    // its reason, say) failed.
    const bool failed = !started || game->getScriptManager().didLastEventFail();
    game->finalize();
    return failed ? 1 : 0;
}

void QORServer::runFrame() {
    application->getResources()->pollChanges();
    application->tick();
    game->tick();
    ++frameCount;
    frameTimer.tick();
}

void QORServer::updateConfig() {
    frameTimer.setFrameTime(qor::configuredFrameTime(application->getConfig()));
    game->getResourceLoader().setAutoReloadCoalescence(application->getCoalescenceSettings());
}
