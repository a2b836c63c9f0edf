/*
 * Shows a folder dialog and waits for it; the answer is empty when the dialog could not be shown.
 */
#include "client/app/DialogFolderPrompt.h"

#include "foundation/desktop/FileChooser.h"

namespace qor {

std::string DialogFolderPrompt::chooseFolder(const std::string& title, const std::string& startFolder) {
    FileChooser chooser(backend);
    chooser.setTitle(title);
    chooser.setDefaultPath(startFolder);
    if (!chooser.showDialog(FileChooser::SelectFolder)) return "";
    chooser.wait();
    return chooser.getSelectedFile();
}

}  // namespace qor
