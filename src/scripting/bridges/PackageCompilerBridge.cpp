/*
 * Gives Lua scripts background package builds by forwarding each call to one compiler, which holds
 * the state of the builds. A script starts a build with createPackage, follows it through
 * getStatus, getProgress and pollLogOutput under the same package name, and calls release when it
 * is done with it.
 */
#include "scripting/bridges/PackageCompilerBridge.h"

#include "lua/TableConversion.h"

namespace lua {

void PackageCompilerBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&PackageCompilerBridge::createPackage>("res.compiler.createPackage", *this);
    loader.bind<&PackageCompilerBridge::getStatus>("res.compiler.getStatus", *this);
    loader.bind<&PackageCompilerBridge::getProgress>("res.compiler.getProgress", *this);
    loader.bind<&PackageCompilerBridge::pollLogOutput>("res.compiler.pollLogOutput", *this);
    loader.bind<&PackageCompilerBridge::release>("res.compiler.release", *this);
}

bool PackageCompilerBridge::createPackage(std::string sourcePath, std::string packageName, Table files) {
    // The compiler takes the file list before the package name, while scripts pass the name first.
    return compiler.compile(sourcePath, tableToVector(files, std::string()), packageName);
}

int PackageCompilerBridge::getStatus(std::string packageName) { return compiler.getStatus(packageName); }

float PackageCompilerBridge::getProgress(std::string packageName) {
    return compiler.getProgress(packageName);
}

std::optional<std::tuple<std::string, std::string>> PackageCompilerBridge::pollLogOutput(
    std::string packageName) {
    Logger::Level level = Logger::Level::info;
    std::string text;
    // level and text are filled by the call; their starting values never reach a script, because a
    // false result returns first.
    if (!compiler.pollLogOutput(packageName, level, text)) return std::nullopt;
    return std::make_tuple(std::string(Logger::getLevelName(level)), std::move(text));
}

void PackageCompilerBridge::release(std::string packageName) { compiler.release(packageName); }

}  // namespace lua
