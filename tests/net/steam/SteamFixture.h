#pragma once

#include <memory>

#include "game/support/LogLines.h"
#include "net/steam/SteamAPI.h"
#include "steam/support/SteamScenarioFixture.h"

namespace steamtest {

// The scenario fixture with the process-wide Steam API state forgotten before and after.
class SteamAPITest : public SteamScenarioTest {
protected:
    SteamAPITest() { qor::steam::SteamAPI::resetProcessState(); }
    ~SteamAPITest() override { qor::steam::SteamAPI::resetProcessState(); }

    std::unique_ptr<qor::steam::SteamAPI> start() {
        auto api = qor::steam::SteamAPI::init(AppID);
        EXPECT_NE(api, nullptr);
        return api;
    }
};

}  // namespace steamtest
