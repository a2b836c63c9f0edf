/*
 * Runs Lua code against the Steam and network bridges, with or without a Steam API behind the
 * manager. A test calls start first, then eval.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/NetworkClientManager.h"
#include "game/NetworkServerManager.h"
#include "game/ScriptManager.h"
#include "lua/LuaTestHelpers.h"
#include "net/steam/SteamBridge.h"
#include "net/steam/SteamFixture.h"
#include "net/steam/SteamNetworkBridge.h"
#include "support/FakeGame.h"

namespace steamtest {

// A script host with both Steam bridges over a manager with or without Steam.
class SteamBridgeTest : public SteamAPITest {
protected:
    // Hides the base start, hence the qualified call. The manager must exist before the bridges
    // that refer to it.
    void start(bool withSteam) {
        manager = std::make_unique<qor::SteamManager>(game, withSteam ? SteamAPITest::start() : nullptr);
        game.writeScript("init", "return true");
        host.setBridges({std::make_shared<lua::SteamBridge>(*manager),
                         std::make_shared<lua::SteamNetworkBridge>(*manager, clients, servers)});
        host.init();
    }
    template <typename T = std::string>
    T eval(const std::string& code) const {
        return luatest::eval<T>(host.getLuaManager().getState(), code);
    }

    testsupport::FakeGame game;
    std::unique_ptr<qor::SteamManager> manager;
    qor::NetworkClientManager clients;
    qor::NetworkServerManager servers;
    // Declared last, so the host goes before the objects its bridges use.
    mutable qor::ScriptManager host{game};
};

}  // namespace steamtest
