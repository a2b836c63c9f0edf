#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cfg/Config.h"
#include "client/app/DialogFolderPrompt.h"
#include "client/app/SteamAppInfoPort.h"
#include "client/app/SteamGame.h"
#include "client/graphics/QORResourceManager.h"
#include "foundation/Logger.h"
#include "gui3/core/Application.h"
#include "gui3/core/FillPanel.h"
#include "gui3/core/ResourceManager.h"
#include "net/steam/SteamAPI.h"
#include "res/SourceAggregator.h"
#include "shell/QORApplication.h"

// The windowed game client: builds the application core, Steam, the client resources, the
// white pixel and the game window in one guarded start-up, feeds the GUI toolkit resources,
// textures and configuration, and tears everything down in a fixed order at exit.
class QORClient : public gui3::Application {
public:
    QORClient();
    // Saves the configuration when the core still lives; closes what a failed start-up left.
    ~QORClient() override;

    gui3::res::ResourceManager& getResourceManager() const override;
    sf::Texture* getTexture(unsigned int page) const override;
    sf::Vector2f getWhitePixel() const override { return whitePixel; }
    cfg::Config& getConfig() const override;
    // The start-up sequence: 0 on success, 1 (logged) after the first step that failed.
    int init(const std::vector<std::string>& arguments) override;
    gui3::Interface* makeInterface() override;
    // Runs when the last window closes: the game's clean-up, the client's callbacks
    // removed, texture pages released, the core destroyed (saving), Steam shut down.
    void cleanUpBeforeExit() override;

    // Applies the framerate, texture filtering and asset reload coalescence.
    void updateConfig();

    // Removes the registration at exit, while its callback manager still exists.
    template <typename Handle>
    void bind(Handle handle) {
        cleanUpList.push_back([handle = std::move(handle)] { handle.remove(); });
    }

    QORApplication* getApplication() const { return application.get(); }
    qor::SteamGame* getGame() const { return game.get(); }
    QORResourceManager* getClientResourceManager() const { return resourceManager.get(); }
    gui3::FillPanel* getGamePanel() const { return gamePanel.get(); }

private:
    void initApplication();
    void initSteam();
    void initAssets();
    void initWhitePixel();
    void initWindow();
    void rescaleGame();

    std::unique_ptr<QORApplication> application;
    // The game's resource loader and audio player use the root source until the game dies.
    std::shared_ptr<res::SourceAggregator> rootSource;
    std::shared_ptr<qor::SteamGame> game;
    std::unique_ptr<QORResourceManager> resourceManager;
    std::shared_ptr<gui3::res::Image> whitePixelImage;
    sf::Vector2f whitePixel;
    std::unique_ptr<qor::steam::SteamAPI> steamAPI;
    qor::SteamAppInfoPort steamAppInfo;
    qor::DialogFolderPrompt folderPrompt;
    std::shared_ptr<gui3::FillPanel> gamePanel;
    std::shared_ptr<gui3::Widget> gameFrame;
    sf::Vector2f gameSize;
    std::vector<std::string> arguments;
    std::vector<std::function<void()>> cleanUpList;
    Logger logger{"QORClient"};
};
