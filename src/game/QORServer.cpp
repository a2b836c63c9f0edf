#include "game/QORServer.h"

#include "game/ExitSignal.h"
#include "game/FrameTime.h"
#include "host/StartFailureLog.h"

QORServer::QORServer() = default;

QORServer::~QORServer() {
    configCallbackHandle = CallbackManager<>::Handle();
    game.reset();
    application.reset();
}

int QORServer::run(const std::vector<std::string>& arguments) {
    qor::installExitSignalHandlers();
    application = std::make_unique<QORApplication>(arguments);
    if (!hasGameSettings()) return 1;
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

// A server without its settings would idle for ever: "config.json" must have been read (the
// core has logged why not) and hold the "qor" object.
bool QORServer::hasGameSettings() const {
    if (!application->isMainConfigLoaded()) return false;
    if (application->hasProgramSettings()) return true;
    Logger logger("QORServer");
    qor::logStartFailure(logger, "Error loading config file 'config.json': it holds no \"qor\" object");
    return false;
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
