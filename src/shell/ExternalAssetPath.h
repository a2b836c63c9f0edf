#pragma once

#include <string>

#include "cfg/Config.h"
#include "foundation/Logger.h"
#include "shell/FolderPrompt.h"
#include "shell/SteamAppInfo.h"

// Finds the external asset folder (as a rule a game installed by Steam): from the
// configuration, Steam's record of the running application, the Steam libraries of this
// user, or the user's choice. One instance per process.
class ExternalAssetPath {
public:
    static const std::string INVALID;

    static ExternalAssetPath& getInstance();

    ExternalAssetPath(const ExternalAssetPath&) = delete;
    ExternalAssetPath& operator=(const ExternalAssetPath&) = delete;

    // Both may be null: the dedicated server has neither.
    void setSteamAPI(qor::SteamAppInfo* steam) { steamAPI = steam; }
    void setFolderPrompt(qor::FolderPrompt* prompt) { folderPrompt = prompt; }

    void initWithConfig(cfg::Config& config);
    void saveToConfig(cfg::Config& config);

    bool isValid() const { return !folder.empty(); }
    std::string getFolder() const { return folder; }

    bool detect();
    std::string detectPath() const;
    bool checkValid(std::string path) const;
    std::string checkSteamAppInstallPath() const;
    std::string guessSteamAppPath() const;
    std::string choosePathManually() const;

private:
    ExternalAssetPath();

    std::string findGameInLibraries(const std::string& steamFolder) const;

    qor::SteamAppInfo* steamAPI = nullptr;
    qor::FolderPrompt* folderPrompt = nullptr;
    std::string folder;
    std::string prompt;
    std::string checkFile;
    std::string steamAppName;
    mutable Logger logger;
};
