#pragma once

#include <string>

namespace qor {

// Asks the user for a folder. The windowed client backs it with the native folder
// dialog; a headless server has none.
class FolderPrompt {
public:
    virtual ~FolderPrompt() = default;
    // Shows the dialog titled title, opened at startFolder, and waits until it closes.
    // The folder picked, or an empty text when the user cancelled.
    virtual std::string chooseFolder(const std::string& title, const std::string& startFolder) = 0;
};

}  // namespace qor
