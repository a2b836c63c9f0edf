#pragma once

#include <memory>
#include <string>

#include "platform/desktop/DialogBackend.h"
#include "shell/FolderPrompt.h"

namespace qor {

// The external asset locator's folder question as the native select-folder dialog.
class DialogFolderPrompt : public FolderPrompt {
public:
    DialogFolderPrompt() : backend(std::make_shared<platform::ToolDialogBackend>()) {}
    explicit DialogFolderPrompt(std::shared_ptr<platform::DialogBackend> backend)
        : backend(std::move(backend)) {}

    std::string chooseFolder(const std::string& title, const std::string& startFolder) override;

private:
    std::shared_ptr<platform::DialogBackend> backend;
};

}  // namespace qor
