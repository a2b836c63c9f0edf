#include "client/app/QORClient.h"

#include <SFML/Graphics/Transform.hpp>
#include <memory>
#include <stdexcept>

#include "cfg/BasicVector2f.h"
#include "client/app/ClientSettings.h"
#include "client/graphics/WindowSizeLimit.h"
#include "client/skin/QORInterface.h"
#include "gui3/core/Gradient.h"
#include "gui3/core/Interface.h"
#include "gui3/core/Window.h"
#include "platform/ExitSignal.h"
#include "shell/ExternalAssetPath.h"

namespace {

using BoolKey = cfg::PrimitiveType<cfg::detail::BoolKey, false>;
using IntKey = cfg::PrimitiveType<cfg::detail::IntKey, false>;
using FloatKey = cfg::PrimitiveType<cfg::detail::FloatKey, false>;

}  // namespace

QORClient::QORClient() = default;

QORClient::~QORClient() {
    if (application) application->saveConfig();
    // A start-up that failed after the window opened leaves it open: closing it runs the
    // exit sequence while every part still exists, and drops the toolkit's share of the game.
    exit();
    ExternalAssetPath::getInstance().setSteamAPI(nullptr);
    ExternalAssetPath::getInstance().setFolderPrompt(nullptr);
}

gui3::res::ResourceManager& QORClient::getResourceManager() const {
    static gui3::res::NullResourceManager none;
    if (!resourceManager) return none;
    return *resourceManager;
}

sf::Texture* QORClient::getTexture(unsigned int page) const {
    return resourceManager ? resourceManager->getTexture(page) : nullptr;
}

cfg::Config& QORClient::getConfig() const {
    static cfg::Config nullConfig;
    return application ? application->getConfig() : nullConfig;
}

// The configured window size is refused as a script's change of size is, when the display or the
// graphics context cannot hold it: the window then opens at the size the toolkit starts from.
gui3::Interface* QORClient::makeInterface() {
    auto interface = std::make_unique<QORInterface>(this);
    const sf::Vector2u size = interface->getSize();
    if (!qorc::isWindowSizeSupported(size.x, size.y)) {
        logger.warn("Attempt to change window to invalid size {}x{}", size.x, size.y);
        interface->resize(qorc::fallbackWindowSize(), false);
    }
    return interface.release();
}

int QORClient::init(const std::vector<std::string>& givenArguments) {
    arguments = givenArguments;
    try {
        initApplication();
        if (!application->hasGameSettings()) return 1;
        initSteam();
        initAssets();
        initWhitePixel();
        initWindow();
        updateConfig();
        application->updateConfig();
    } catch (const std::exception& error) {
        logger.error("Error during initialization: {}", error.what());
        return 1;
    }
    return 0;
}

void QORClient::initApplication() {
    application = std::make_unique<QORApplication>(arguments);
    rootSource = application->getResources();
    bind(application->addConfigCallback([this] { updateConfig(); }));
}

void QORClient::initSteam() {
    static const BoolKey steamEnabled("qor.game.steam.enabled");
    static const IntKey steamAppID("qor.game.steam.appID");
    if (steamAPI || !getConfig().getCachedValue(steamEnabled)) return;
    steamAPI = qor::steam::SteamAPI::init(static_cast<std::uint32_t>(getConfig().getCachedValue(steamAppID)));
}

void QORClient::initAssets() {
    ExternalAssetPath::getInstance().setSteamAPI(steamAPI ? &steamAppInfo : nullptr);
    ExternalAssetPath::getInstance().setFolderPrompt(&folderPrompt);
    application->loadAssets();
    if (!resourceManager) {
        resourceManager = std::make_unique<QORResourceManager>();
        resourceManager->setTextureAllocator(qor::chooseTextureAllocation);
    }
    resourceManager->setSource(application->getResources());
}

void QORClient::initWhitePixel() {
    whitePixelImage = getResourceManager().acquireImage(QORResourceManager::IMAGE_NAME_WHITE_PIXEL);
    if (!whitePixelImage) throw std::runtime_error("Failed to allocate white pixel");
    if (whitePixelImage->getTexturePage() != 0)
        throw std::runtime_error("Failed to place white pixel on primary texture");
    const sf::FloatRect rect = whitePixelImage->getTextureRect();
    whitePixel = {rect.left + 0.5f, rect.top + 0.5f};
}

void QORClient::initWindow() {
    static const cfg::BasicVector2f<false> gameSizeCfg("qor.game.size");
    gameSize = qor::checkGameSize(gameSizeCfg.onGet(getConfig()));
    gui3::Interface* interface = open();
    if (!interface->isWindowOpen()) throw std::runtime_error("Failed to open the game window");

    auto frame = std::make_shared<gui3::Window>();
    frame->setProportional(true);
    frame->setAspectRatio(gameSize.x / gameSize.y);
    frame->setBorderless(true);
    frame->setMaximized(true);
    interface->getRootContainer().add(frame);
    gameFrame = frame;

    gamePanel = std::make_shared<gui3::FillPanel>();
    frame->add(gamePanel);
    auto background = std::make_shared<gui3::Gradient>(sf::Color::Black);
    background->setZPosition(-1);
    gamePanel->add(background);
    hideCoveredBackgrounds(*frame, *background);

    game = std::make_shared<qor::SteamGame>(*application->getResources(), std::move(steamAPI));
    gamePanel->add(game);
    game->reset();
    game->stealFocus();

    rescaleGame();
    bind(gamePanel->addStateCallback([this](gui3::StateEvent) { rescaleGame(); },
                                     gui3::StateEvent::ParentBoundsChanged, -1));
    bind(interface->getRootContainer().addTickCallback(
        [this] {
            resourceManager->pollChangeEvents();
            application->tick();
            // SIGINT or SIGTERM ends the client as closing its window does.
            if (platform::isExitSignalled()) game->exit();
        },
        0));
}

// Painting the whole window twice more each frame would change nothing that shows: the
// frame's own background lies entirely under the game's opaque one, and the game's black
// background lies on the black the interface clears the window to each frame, with nothing
// drawn between. Both stay in the tree, sized and ordered as ever, but are not drawn.
void QORClient::hideCoveredBackgrounds(gui3::Window& frame, gui3::Gradient& gameBackground) {
    frame.getBackground().setVisible(false);
    gameBackground.setVisible(false);
}

void QORClient::rescaleGame() {
    const sf::Vector2f frameSize = gameFrame->getSize();
    sf::Transform scale;
    scale.scale(frameSize.x / gameSize.x, frameSize.y / gameSize.y);
    gamePanel->setCustomTransform(scale);
}

void QORClient::updateConfig() {
    static const FloatKey framerate("qor.game.framerate");
    static const BoolKey textureFiltering("qor.game.graphics.filterTextures");
    setFramerateLimit(qor::framerateLimitFromSetting(getConfig().getCachedValue(framerate)));
    if (resourceManager)
        resourceManager->setTextureFilteringEnabled(getConfig().getCachedValue(textureFiltering));
    if (game && application)
        game->getResourceLoader().setAutoReloadCoalescence(application->getCoalescenceSettings());
}

void QORClient::cleanUpBeforeExit() {
    if (game) game->cleanUp();
    for (const auto& remove : cleanUpList) remove();
    cleanUpList.clear();
    if (resourceManager) resourceManager->cleanUpBeforeExit();
    application.reset();
    qor::steam::SteamAPI::shutdown();
}
