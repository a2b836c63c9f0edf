#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cfg/Config.h"
#include "cfg/ConfigAggregator.h"
#include "cfg/JSONConfig.h"
#include "host/AbstractGame.h"
#include "res/DirectorySource.h"
#include "res/SourceAggregator.h"
#include "res/TempFolder.h"

namespace gametest {

// A game for tests of the script host and the bridges: a real configuration store over
// three JSON layers (command line, user file as the writable one, main file) that records
// reads of missing keys, resources
// from a temporary folder, tick callbacks, and a record of showError and exit.
class FakeGame : public qor::AbstractGame {
public:
    FakeGame() {
        resources.addSource(std::make_shared<res::DirectorySource>(folder.path), 0, "");
        layers->addConfig(mainConfig, -1);
        layers->addConfig(userConfig, -2);
        layers->setWritableConfig(userConfig.get());
        layers->addConfig(commandLineConfig, -3);
        config.setConfigSource(layers);
        config.setMissingKeyFunction([this](std::string key) {
            missingKeys.push_back(std::move(key));
            return cfg::Value{};
        });
        setScriptDefaults();
    }
    cfg::Config& getConfig() const override { return config; }
    res::SourceAggregator& getResources() const override { return resources; }
    CallbackManager<>::Handle addTickCallback(std::function<void()> callback, int priority) override {
        return tickCallbacks.addCallback(std::move(callback), 1, priority);
    }
    void showError(std::string message) override { shownErrors.push_back(std::move(message)); }
    void exit() override { ++exitRequests; }

    void tick() { tickCallbacks.fireCallback(1); }

    // Writes a file below the resource folder, making its folders.
    void writeFile(const std::string& name, const std::string& content) const {
        std::filesystem::path path = folder / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // Writes a script below "scripts" with the ".lua" extension ("a.b" is scripts/a/b.lua).
    void writeScript(std::string name, const std::string& code) const {
        for (char& c : name)
            if (c == '.') c = '/';
        writeFile("scripts/" + name + ".lua", code);
    }
    // Sets a main-file value and drops every cached value, as a reload does.
    void setMain(const std::string& key, cfg::Value value) {
        mainConfig->writeValue(key, std::move(value));
        config.clearAllCaches();
    }

    res::testing::TempFolder folder;
    std::shared_ptr<cfg::JSONConfig> commandLineConfig = std::make_shared<cfg::JSONConfig>();
    std::shared_ptr<cfg::JSONConfig> userConfig = std::make_shared<cfg::JSONConfig>();
    std::shared_ptr<cfg::JSONConfig> mainConfig = std::make_shared<cfg::JSONConfig>();
    std::vector<std::string> shownErrors;
    // Every key read while no layer held it, in order.
    std::vector<std::string> missingKeys;
    int exitRequests = 0;

private:
    void setScriptDefaults() {
        setMain("qor.game.assets.scripts.path", cfg::makeStringValue("scripts"));
        setMain("qor.game.assets.scripts.extension", cfg::makeStringValue(".lua"));
        setMain("qor.game.assets.scripts.init", cfg::makeStringValue("init"));
        setMain("qor.game.assets.scripts.ffiApiPath", cfg::makeStringValue("api"));
    }

    std::shared_ptr<cfg::ConfigAggregator> layers = std::make_shared<cfg::ConfigAggregator>();
    mutable cfg::Config config;
    mutable res::SourceAggregator resources;
    CallbackManager<> tickCallbacks;
};

}  // namespace gametest
