#pragma once

#include <string>

#include "cfg/Config.h"
#include "cfg/Value.h"
#include "host/AbstractGame.h"
#include "lua/AbstractBridge.h"

namespace lua {

// bridge.config: the scripts read keys straight from the configuration's layers (no typed
// cache is read or filled) and write them to its writable layer, dropping the key's cached
// values first so typed keys see the write.
class ConfigBridge : public AbstractBridge {
public:
    explicit ConfigBridge(qor::AbstractGame& game);

    cfg::Config& getConfig() const { return game.getConfig(); }
    void onLoad(BridgeLoader& loader) override;

private:
    std::string getString(std::string key);
    double getFloat(std::string key);
    int getInt(std::string key);
    bool getBool(std::string key);
    void setString(std::string key, std::string value);
    void setFloat(std::string key, double value);
    void setInt(std::string key, int value);
    void setBool(std::string key, bool value);
    void unset(std::string key);

    void write(const std::string& key, const cfg::Value& value);

    qor::AbstractGame& game;
};

}  // namespace lua
