#pragma once

#include <SFML/System/Clock.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cfg/Config.h"
#include "cfg/ConfigAggregator.h"
#include "cfg/JSONConfig.h"
#include "cfg/WriteRecorder.h"
#include "foundation/CallbackManager.h"
#include "foundation/DirectoryObserver.h"
#include "foundation/FileObserver.h"
#include "foundation/Logger.h"
#include "res/DirectorySource.h"
#include "res/PackageSource.h"
#include "res/SourceAggregator.h"

// The application core shared by the windowed client and the dedicated server: crash
// report hook, SFML error redirection, the layered configuration (command line, user
// file, built-in "config.json") with hot reload, log settings and asset mounting.
// Each process makes one.
class QORApplication {
public:
    explicit QORApplication(const std::vector<std::string>& arguments);
    virtual ~QORApplication();
    QORApplication(const QORApplication&) = delete;
    QORApplication& operator=(const QORApplication&) = delete;

    cfg::Config& getConfig() const { return *config; }
    std::shared_ptr<res::SourceAggregator> getResources() const { return rootSource; }

    void initCrashHandler();
    void initSFMLErrorHandler();
    // Builds the three layers on the first call; (re)reads the files on every call. A file that
    // cannot be read leaves its layer as it was; the settings written since start stay.
    void initConfig();
    void initLogSettings();
    void updateConfig();
    void tick();
    CallbackManager<>::Handle addConfigCallback(std::function<void()> callback);
    void saveConfig();
    std::string getUserConfigFilename() const;
    // Whether the last read of "config.json" succeeded; when it did not, an error line said why.
    bool isMainConfigLoaded() const { return mainConfigLoaded; }
    // Whether "config.json" holds the "qor" object, where the program's own settings live.
    bool hasProgramSettings() const;
    // Whether a game can run on this configuration: "config.json" was read (when it was not,
    // an error line has said why) and holds the "qor" object (when it does not, one error line
    // says so now). A game without its settings would idle for ever.
    bool hasGameSettings();

    // Asset mounting.
    void loadAssets();
    fs::DirectoryObserver::CoalescenceSettings getCoalescenceSettings() const;
    void initDirectoryAssets(int order);
    void initExternalAssets(int order);
    void initPackageAssets(int order);

private:
    void createConfig();
    void loadCommandLineConfig();
    void reloadConfig();
    bool loadMainConfig();
    void loadUserConfig();
    void readUserFile(const std::string& path, bool isUserFile);
    void applyLogFileName();
    void runConfigCallbacks();
    void flushLogPeriodically();

    std::shared_ptr<res::SourceAggregator> rootSource;
    std::shared_ptr<res::SourceAggregator> assetSource;
    std::shared_ptr<res::PackageSource> packageSource;
    std::shared_ptr<res::DirectorySource> directorySource;
    std::unique_ptr<cfg::Config> config;
    std::shared_ptr<cfg::ConfigAggregator> configAggregator;
    std::shared_ptr<cfg::JSONConfig> mainConfig;
    std::shared_ptr<cfg::JSONConfig> userConfig;
    // The user layer as the aggregator sees it: every write since start, made again after each
    // read of the user file.
    std::shared_ptr<cfg::WriteRecorder> userWrites;
    std::shared_ptr<cfg::JSONConfig> commandLineConfig;
    fs::FileObserver configObserver;
    CallbackManager<> configCallbacks;
    sf::Clock flushClock;
    std::vector<std::string> arguments;
    // Set while the user file exists but could not be read: saving would destroy it.
    bool userFileUnreadable = false;
    bool mainConfigLoaded = false;
    Logger logger;
};
