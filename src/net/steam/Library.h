/*
 * Holds launcher shortcuts in a list addressed by position. The index that addShortcut returns
 * stays good only until a removal at a lower index shifts the later entries down, so an index kept
 * across a removal has to be looked up again.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor::steam {

class SteamAPI;

// Launcher shortcuts kept in memory; nothing stores them.
class Library {
public:
    // Returned when no name matches; shortcutExists is false for it, so passing it on to an update
    // or removal does nothing.
    static constexpr std::uint32_t NotFound = 0xFFFFFFFFu;

    struct Shortcut {
        std::string name;
        std::string executable;
        std::string startDirectory;
        std::string icon;
        std::string path;
        std::string launchOptions;
        bool hidden = false;
        bool allowDesktopConfig = true;
        bool allowOverlay = true;
        bool openVR = false;
        bool devkit = false;
        std::string devkitGameID;
        std::uint32_t lastPlayTime = 0;
        std::vector<std::string> tags;
    };

    explicit Library(SteamAPI& steamAPI) : steamAPI(steamAPI) {}

    std::uint32_t addShortcut(Shortcut shortcut);
    void updateShortcut(std::uint32_t index, Shortcut shortcut);
    void removeShortcut(std::uint32_t index);
    // Returns a copy, so changes to it reach the list only through updateShortcut.
    Shortcut getShortcut(std::uint32_t index) const;
    std::uint32_t lookUpShortcutByName(const std::string& name) const;
    bool shortcutExists(std::uint32_t index) const { return index < shortcuts.size(); }
    std::uint32_t getShortcutCount() const { return static_cast<std::uint32_t>(shortcuts.size()); }
    void loadShortcuts() {}
    void backupShortcuts() {}
    bool saveShortcuts() { return false; }

private:
    SteamAPI& steamAPI;
    std::vector<Shortcut> shortcuts;
};

}  // namespace qor::steam
