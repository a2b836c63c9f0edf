#include "game/QORServer.h"

#include "game/ExitSignal.h"
#include "game/FrameTime.h"

QORServer::QORServer() = default;

QORServer::~QORServer() {
    configCallbackHandle = CallbackManager<>::Handle();
    game.reset();
    application.reset();
}

int QORServer::run(const std::vector<std::string>& arguments) {
    qor::installExitSignalHandlers();
    application = std::make_unique<QORApplication>(arguments);
    application->loadAssets();
    game = std::make_unique<qor::ServerGame>(application->getConfig(), *application->getResources());
    configCallbackHandle = application->addConfigCallback([this] { updateConfig(); });
    updateConfig();
    game->reset();
    while (!game->isExitRequested()) runFrame();
    game->finalize();
    return 0;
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
