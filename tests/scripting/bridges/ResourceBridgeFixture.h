#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "res/AsyncPackageCompiler.h"
#include "res/ResourceLoader.h"
#include "scripting/bridges/BridgeFixture.h"
#include "scripting/bridges/ResourceBridge.h"
#include "support/TempFolder.h"

namespace bridgetest {

// Points the per-user data folder at a fresh temporary folder for the whole program; it
// must exist before the first use of the shared storage.
class TemporaryDataHome {
public:
    TemporaryDataHome() { ::setenv("XDG_DATA_HOME", folder.path.c_str(), 1); }
    std::string storageRoot() const { return folder / "Pulsevane"; }

    testsupport::TempFolder folder;
};

// A script host over the fake game with a resource bridge on a loader of the game's
// resources; files for the scripts' own sources go into a temporary folder.
class ResourceBridgeTest : public BridgeTest {
protected:
    ~ResourceBridgeTest() override {
        // Function sources refer into the Lua state, which closes after this.
        loader.removeOwnedSources();
    }
    void startBridge(bool withCompiler = true) {
        bridge = withCompiler ? std::make_shared<lua::ResourceBridge>(loader, compiler)
                              : std::make_shared<lua::ResourceBridge>(loader);
        start({bridge});
    }
    // The first result of a chunk as bytes, or nothing when it is nil.
    std::optional<std::string> bytes(const std::string& code) const {
        std::vector<lua::Ref> results = luatest::run(L(), code);
        if (results.empty() || results.front().type() == LUA_TNIL) return std::nullopt;
        return results.front().as<std::string>();
    }
    void writeFile(const std::string& name, const std::string& content) const {
        std::filesystem::path path = files / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // A Lua string literal of a path below the temporary folder.
    std::string quoted(const std::string& name) const { return "'" + (files / name) + "'"; }

    testsupport::TempFolder files;
    qor::ResourceLoader loader{game.getResources()};
    qor::AsyncPackageCompiler compiler;
    std::shared_ptr<lua::ResourceBridge> bridge;
};

}  // namespace bridgetest
