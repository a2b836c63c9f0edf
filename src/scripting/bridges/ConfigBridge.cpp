/*
 * Gives scripts typed access to configuration keys whose names are known only at run time. Each
 * getter picks the key type that the value is read as, and each setter wraps its value as a typed
 * cfg::Value and passes it to write, which all setters share. The configuration is fetched from
 * the game on every call and not kept here.
 */
#include "scripting/bridges/ConfigBridge.h"

#include <cstdint>

namespace lua {

ConfigBridge::ConfigBridge(qor::AbstractGame& game) : game(game) {}

void ConfigBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&ConfigBridge::getString>("config.getString", *this);
    loader.bind<&ConfigBridge::getFloat>("config.getFloat", *this);
    loader.bind<&ConfigBridge::getInt>("config.getInt", *this);
    loader.bind<&ConfigBridge::getBool>("config.getBool", *this);
    loader.bind<&ConfigBridge::setString>("config.setString", *this);
    loader.bind<&ConfigBridge::setFloat>("config.setFloat", *this);
    loader.bind<&ConfigBridge::setInt>("config.setInt", *this);
    loader.bind<&ConfigBridge::setBool>("config.setBool", *this);
    loader.bind<&ConfigBridge::unset>("config.unset", *this);
}

std::string ConfigBridge::getString(std::string key) {
    return getConfig().getTransientValue<cfg::detail::StringKey>(key);
}

double ConfigBridge::getFloat(std::string key) {
    return getConfig().getTransientValue<cfg::detail::FloatKey>(key);
}

int ConfigBridge::getInt(std::string key) {
    auto value = getConfig().getTransientValue<cfg::detail::IntKey>(key);
    // Only the low 32 bits survive if the value is wider: 4294967297 gives 1 and 4294967295 gives
    // -1.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

bool ConfigBridge::getBool(std::string key) {
    return getConfig().getTransientValue<cfg::detail::BoolKey>(key);
}

void ConfigBridge::setString(std::string key, std::string value) {
    write(key, cfg::makeStringValue(std::move(value)));
}

void ConfigBridge::setFloat(std::string key, double value) {
    write(key, cfg::Value{cfg::Value::Float, cfg::formatFloat(value)});
}

void ConfigBridge::setInt(std::string key, int value) { write(key, cfg::makeIntegerValue(value)); }

void ConfigBridge::setBool(std::string key, bool value) {
    write(key, cfg::Value{cfg::Value::Bool, value ? "true" : "false"});
}

void ConfigBridge::unset(std::string key) { getConfig().unset(key); }

void ConfigBridge::write(const std::string& key, const cfg::Value& value) {
    cfg::Config& config = getConfig();
    // The cached entry is dropped even when there is no source to write to; the next typed read
    // then has to look the key up again.
    config.clearSingleCacheEntry(cfg::detail::CacheKey::lookUpKey(key));
    // Without a writable source the value is not stored, and the call still returns normally.
    if (cfg::ConfigSource* source = config.getConfigSource()) source->writeValue(key, value);
}

}  // namespace lua
