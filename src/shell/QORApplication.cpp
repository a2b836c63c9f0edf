#include "shell/QORApplication.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <system_error>

#include "cfg/ConfigFile.h"
#include "cfg/DataTypes.h"
#include "foundation/CrashHandler.h"
#include "foundation/Error.h"
#include "foundation/LocalStorage.h"
#include "foundation/NumberConversion.h"
#include "foundation/StartFailureLog.h"
#include "foundation/Utilities.h"
#include "shell/SFMLErrorHandler.h"

namespace {

using StringKey = cfg::PrimitiveType<cfg::detail::StringKey, false>;
using IntKey = cfg::PrimitiveType<cfg::detail::IntKey, false>;
using FloatKey = cfg::PrimitiveType<cfg::detail::FloatKey, false>;
using BoolKey = cfg::PrimitiveType<cfg::detail::BoolKey, false>;

const std::string mainConfigFile = "config.json";
const std::string legacyUserConfigFile = "config.cfg";
const std::string userConfigName = "userconfig.json";

struct CoreKeys {
    StringKey logFileName{"qor.game.debug.logging.file.name"};
    IntKey consoleVerbosity{"qor.game.debug.logging.console.verbosity"};
    IntKey fileVerbosity{"qor.game.debug.logging.file.verbosity"};
    FloatKey flushInterval{"qor.game.debug.logging.file.flushInterval"};
    BoolKey autoReload{"qor.game.assets.autoReload.enabled"};
};

const CoreKeys& keys() {
    static const CoreKeys instance;
    return instance;
}

fs::LocalStorage& userStorage() { return fs::LocalStorage::getInstance(fs::LocalStorage::AppData); }

// The message of an exception without Error's trailing stack-trace part.
std::string describe(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) return own->getErrorText();
    return error.what();
}

// Verbosity 0..6 (0 or less: off, 6 or more: trace) as a logging level.
Logger::Level levelOfVerbosity(int64_t stored) {
    const int32_t verbosity = std::clamp(static_cast<int32_t>(stored), 0, 6);
    return static_cast<Logger::Level>(6 - verbosity);
}

cfg::Value reportMissingKey(Logger& log, const std::string& name) {
    if (!stringEndsWith(name, "[type]")) log.warn("Missing configuration entry '{}'", name);
    return cfg::Value{};
}

// A path that cannot be resolved to a file or its absence: a symbolic link that loops, a
// folder on the way that cannot be searched. A symbolic link to nothing counts as no file.
bool isUnresolvable(const std::string& path) {
    std::error_code error;
    return std::filesystem::status(path, error).type() == std::filesystem::file_type::none;
}

// The layer takes the file's content only when all of it reads and parses.
void loadLayer(cfg::JSONConfig& layer, const std::string& path) {
    cfg::JSONConfig fresh;
    fresh.loadFromString(cfg::readConfigFile(path, cfg::MaxConfigFileSize));
    layer.swap(fresh);
}

void makeCachesDense(cfg::Config& config) {
    cfg::detail::CacheGetter<cfg::detail::StringKey>::get(config).setDense(true);
    cfg::detail::CacheGetter<cfg::detail::BoolKey>::get(config).setDense(true);
    cfg::detail::CacheGetter<cfg::detail::IntKey>::get(config).setDense(true);
    cfg::detail::CacheGetter<cfg::detail::FloatKey>::get(config).setDense(true);
}

}  // namespace

QORApplication::QORApplication(const std::vector<std::string>& arguments)
    : configObserver(""), arguments(arguments), logger("QORApplication") {
    initCrashHandler();
    initSFMLErrorHandler();
    initConfig();
    // Log settings from a "config.json" that failed to load or holds no "qor" object (the game
    // will not start) would only warn of their own absence and switch the console off.
    if (hasProgramSettings()) initLogSettings();
}

QORApplication::~QORApplication() { saveConfig(); }

void QORApplication::initCrashHandler() { CrashHandler::init("ApplicationCrash.log"); }

void QORApplication::initSFMLErrorHandler() { SFMLErrorHandler::install(); }

void QORApplication::initConfig() {
    createConfig();
    config->clearAllCaches();
    loadMainConfig();
    loadUserConfig();
}

void QORApplication::createConfig() {
    if (!config) {
        config = std::make_unique<cfg::Config>();
        makeCachesDense(*config);
        config->setMissingKeyFunction(
            [log = Logger("Config")](std::string name) mutable { return reportMissingKey(log, name); });
        config->setNotANumberFunction(
            [log = Logger("Config")](const std::string& name, const cfg::Value& value) mutable {
                log.warn("Configuration entry '{}' is not a number: '{}'", name, value.value);
            });
    }
    if (!configAggregator) configAggregator = std::make_shared<cfg::ConfigAggregator>();
    if (!mainConfig) {
        configObserver.setTargetFile(mainConfigFile);
        mainConfig = std::make_shared<cfg::JSONConfig>();
        configAggregator->addConfig(mainConfig, -1);
    }
    if (!userConfig) {
        userConfig = std::make_shared<cfg::JSONConfig>();
        userWrites = std::make_shared<cfg::WriteRecorder>(userConfig);
        configAggregator->addConfig(userWrites, -2);
        configAggregator->setWritableConfig(userWrites.get());
    }
    if (!commandLineConfig) loadCommandLineConfig();
    if (config->getConfigSource() == nullptr) config->setConfigSource(configAggregator);
}

// Every "-c<key>=<value>" argument sets the key to the text value; one without "=" is ignored.
void QORApplication::loadCommandLineConfig() {
    auto layer = std::make_shared<cfg::JSONConfig>();
    layer->loadFromString("{}");
    for (const std::string& argument : arguments) {
        if (!stringStartsWith(argument, "-c")) continue;
        const std::size_t equals = argument.find('=', 2);
        if (equals == std::string::npos) continue;
        layer->writeValue(argument.substr(2, equals - 2), cfg::makeStringValue(argument.substr(equals + 1)));
    }
    commandLineConfig = std::move(layer);
    configAggregator->addConfig(commandLineConfig, -3);
}

// A "config.json" that cannot be read leaves the main layer as it was.
bool QORApplication::loadMainConfig() {
    mainConfigLoaded = false;
    try {
        if (!isRegularFile(mainConfigFile)) throw Error("Failed to open " + mainConfigFile);
        loadLayer(*mainConfig, mainConfigFile);
        mainConfigLoaded = true;
    } catch (const std::exception& error) {
        logger.error("Error loading config file '{}': {}", mainConfigFile, describe(error));
    }
    return mainConfigLoaded;
}

// The user file, or the legacy "config.cfg" when there is no user file; then the settings
// written since start, over what the file holds.
void QORApplication::loadUserConfig() {
    userFileUnreadable = false;
    const std::string userFile = getUserConfigFilename();
    if (!userFile.empty() && (isRegularFile(userFile) || isUnresolvable(userFile))) {
        readUserFile(userFile, true);
    } else if (isRegularFile(legacyUserConfigFile)) {
        readUserFile(legacyUserConfigFile, false);
    }
    for (const std::string& refusal : userWrites->replay())
        logger.warn("A setting written earlier cannot be kept: {}", refusal);
}

// A user file that is there but cannot be read is kept safe from saveConfig until a reload
// reads it; the layer keeps what it held.
void QORApplication::readUserFile(const std::string& path, bool isUserFile) {
    try {
        loadLayer(*userConfig, path);
    } catch (const std::exception& error) {
        if (isUserFile) {
            userFileUnreadable = true;
            logger.warn("Cannot read user configuration file '{}': {}", path, describe(error));
        } else {
            logger.info("Config file '{}' does not exist; it will be created upon closing",
                        getUserConfigFilename());
        }
    }
}

void QORApplication::initLogSettings() {
    applyLogFileName();
    const Logger::Level console = levelOfVerbosity(config->getCachedValue(keys().consoleVerbosity));
    if (console != Logger::getConsoleLoggingLevel()) {
        Logger::setConsoleLoggingLevel(console);
        logger.debug("Console logging level has been set to {}", Logger::getLevelName(console));
    }
    const Logger::Level file = levelOfVerbosity(config->getCachedValue(keys().fileVerbosity));
    if (file != Logger::getFileLoggingLevel()) {
        Logger::setFileLoggingLevel(file);
        logger.debug("File logging level has been set to {}", Logger::getLevelName(file));
    }
}

// A log file that cannot be opened leaves the current one in place.
void QORApplication::applyLogFileName() {
    const std::string name = config->getCachedValue(keys().logFileName);
    if (name == Logger::getLogFileName()) return;
    try {
        Logger::setLogFileName(name);
        logger.debug("Logging to file '{}'", name);
    } catch (const std::exception& error) {
        logger.error("Cannot open log file '{}': {}", name, error.what());
    }
}

void QORApplication::updateConfig() {
    if (directorySource) {
        directorySource->setPollingEnabled(config->getCachedValue(keys().autoReload));
        directorySource->setEventCoalescence(getCoalescenceSettings());
    }
    initLogSettings();
}

void QORApplication::tick() {
    if (configObserver.poll()) reloadConfig();
    flushLogPeriodically();
}

// Until "config.json" reads again, the configuration in force stays as it is.
void QORApplication::reloadConfig() {
    logger.info("Reloading application configuration...");
    if (!loadMainConfig()) return;
    config->clearAllCaches();
    loadUserConfig();
    updateConfig();
    configCallbacks.fireCallback(1);
}

void QORApplication::flushLogPeriodically() {
    const sf::Time interval = secondsToTime(config->getCachedValue(keys().flushInterval));
    if (flushClock.getElapsedTime() > interval) {
        flushClock.restart();
        Logger::flush();
    }
}

CallbackManager<>::Handle QORApplication::addConfigCallback(std::function<void()> callback) {
    return configCallbacks.addCallback(std::move(callback), 1, 0);
}

void QORApplication::saveConfig() {
    if (!userConfig) {
        logger.warn("User configuration was not initialized. Settings will not be saved!");
        return;
    }
    const std::string userFile = getUserConfigFilename();
    if (userFileUnreadable) {
        logger.warn(
            "User configuration file '{}' could not be read; it is left as it is and settings are not saved",
            userFile);
        return;
    }
    userStorage().createDirectory("", true);
    if (userFile.empty() ||
        !writeStringToFile(userFile, userConfig->saveToString(cfg::JSONConfig::Indented))) {
        logger.error("Failed to save user configuration to '{}'", userFile);
    }
}

bool QORApplication::hasProgramSettings() const {
    return mainConfig->readValue("qor[type]").value == std::to_string(cfg::Value::Object);
}

// The reason shows whatever the verbosity the program runs at.
bool QORApplication::hasGameSettings() {
    if (!mainConfigLoaded) return false;
    if (hasProgramSettings()) return true;
    qor::logStartFailure(logger,
                         "Error loading config file '" + mainConfigFile + "': it holds no \"qor\" object");
    return false;
}

std::string QORApplication::getUserConfigFilename() const { return userStorage().resolve(userConfigName); }
