/*
 * Gives the Steam tests a script host whose Lua state holds both Steam bridges. A test calls
 * start() first, because the manager is null and the host has no bridges until then.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/support/FakeGame.h"
#include "host/NetworkClientManager.h"
#include "host/NetworkServerManager.h"
#include "host/ScriptManager.h"
#include "lua/LuaTestHelpers.h"
#include "net/steam/SteamFixture.h"
#include "scripting/bridges/client/SteamBridge.h"
#include "scripting/bridges/client/SteamNetworkBridge.h"

namespace steamtest {

// A script host with both Steam bridges over a manager with or without Steam.
class SteamBridgeTest : public SteamAPITest {
protected:
    void start(bool withSteam) {
        // Named in full because this start() hides the one of the base class. A null pointer gives
        // a manager without Steam.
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

    gametest::FakeGame game;
    std::unique_ptr<qor::SteamManager> manager;
    qor::NetworkClientManager clients;
    qor::NetworkServerManager servers;
    // Declared last and so destroyed before the managers that its bridges were given. It is
    // mutable so that the const eval can use it.
    mutable qor::ScriptManager host{game};
};

}  // namespace steamtest
