#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "res/AsyncPackageCompiler.h"

namespace lua {

// bridge.res.compiler: package builds in the background. Paths go to the compiler as the
// scripts give them; a build is known by its package file until it is released.
class PackageCompilerBridge : public AbstractBridge {
public:
    explicit PackageCompilerBridge(qor::AsyncPackageCompiler& compiler) : compiler(compiler) {}

    qor::AsyncPackageCompiler& getCompiler() const { return compiler; }
    void onLoad(BridgeLoader& loader) override;

private:
    bool createPackage(std::string sourcePath, std::string packageName, Table files);
    int getStatus(std::string packageName);
    float getProgress(std::string packageName);
    // The oldest unread log line of the build as (level name, text).
    std::optional<std::tuple<std::string, std::string>> pollLogOutput(std::string packageName);
    void release(std::string packageName);

    qor::AsyncPackageCompiler& compiler;
};

}  // namespace lua
