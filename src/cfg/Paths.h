#pragma once

#include <string>

// File extensions and per-user folder and file paths under the roaming application
// data folder ($APPDATA). With APPDATA unset or empty every path below it is "".
namespace paths {

// Kinds of configuration files; any other value n names "config<n>".
enum ConfigFile : int {
    Game = 0,
    ModelEditor = 1,
};

void createPaths();

std::string getPackageExtension();
std::string getContentExtension();
std::string getScriptExtension();
std::string getConfigExtension();

std::string getMainPath();
std::string getDefaultDataPath();
std::string getConfigPath();
std::string getConfigFileName(const std::string& name);
std::string getConfigFileName(ConfigFile kind);
std::string getExecutableFileName();
std::string getExecutablePath();
std::string getDataPath(int kind);
std::string getAssetsFileName(bool mainOnly);
std::string getPluginPath();
std::string getPluginSourcePath();

}  // namespace paths
