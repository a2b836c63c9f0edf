#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/support/FakeGame.h"
#include "game/support/LogLines.h"
#include "host/ScriptManager.h"
#include "lua/LuaTestHelpers.h"

namespace bridgetest {

// A script host over the fake game with the bridges a test names, initialised with an init
// script that only succeeds.
class BridgeTest : public ::testing::Test {
protected:
    void start(std::vector<std::shared_ptr<lua::AbstractBridge>> bridges) {
        game.writeScript("init", "return true");
        host.setBridges(std::move(bridges));
        host.init();
    }
    lua_State* L() const { return host.getLuaManager().getState(); }
    void run(const std::string& code) const { luatest::run(L(), code); }
    template <typename T = std::string>
    T eval(const std::string& code) const {
        return luatest::eval<T>(L(), code);
    }

    gametest::FakeGame game;
    mutable qor::ScriptManager host{game};
};

}  // namespace bridgetest
