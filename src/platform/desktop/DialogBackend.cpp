/*
 * Turns a dialog request into a command line for zenity or kdialog, runs it through the process
 * runner and converts the tool's output into the answer. show() tries kdialog only if zenity could
 * not be started. The two argument builders are static and depend on the request alone.
 * Multi-selections from both tools end up in the same form, with bars between the paths.
 */
#include "platform/desktop/DialogBackend.h"

#include <cstdlib>

namespace platform {

namespace {

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (value && *value) return true;
    }
    return false;
}

std::string joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

// A positional argument must never be taken for an option.
std::string positional(const std::string& path) {
    // kdialog takes the start path and then the filter by position, so an empty path still needs a
    // placeholder or the filter would land in its place.
    if (path.empty()) return ".";
    return path[0] == '-' ? "./" + path : path;
}

std::string withoutFinalNewline(std::string text) {
    // At most one newline is dropped: the one the tool prints after its answer.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string linesToBars(std::string text) {
    // The last newline goes first, so "/a\n/b\n" becomes "/a|/b" with no bar at the end.
    text = withoutFinalNewline(std::move(text));
    for (char& c : text)
        if (c == '\n') c = '|';
    return text;
}

}  // namespace

ToolDialogBackend::ToolDialogBackend() : ToolDialogBackend(std::make_shared<SpawnProcessRunner>()) {}

ToolDialogBackend::ToolDialogBackend(std::shared_ptr<ProcessRunner> runner) : runner(std::move(runner)) {}

std::vector<std::string> ToolDialogBackend::zenityArguments(const DialogRequest& request) {
    std::vector<std::string> args{"zenity", "--file-selection", "--title=" + request.title};
    if (request.type == DialogRequest::SaveFile) args.push_back("--save");
    if (request.type == DialogRequest::SelectFolder) args.push_back("--directory");
    if (!request.defaultPath.empty()) args.push_back("--filename=" + request.defaultPath);
    if (request.type == DialogRequest::OpenFile && request.multiSelect) {
        args.push_back("--multiple");
        args.push_back("--separator=|");
    }
    // Folder dialogs take no filter. With description "Images" and patterns "*.png" and "*.jpg"
    // the option reads "--file-filter=Images | *.png *.jpg".
    if (request.type != DialogRequest::SelectFolder && !request.filterPatterns.empty()) {
        std::string patterns = joined(request.filterPatterns, " ");
        args.push_back("--file-filter=" + (request.filterDescription.empty()
                                               ? patterns
                                               : request.filterDescription + " | " + patterns));
    }
    return args;
}

std::vector<std::string> ToolDialogBackend::kdialogArguments(const DialogRequest& request) {
    std::vector<std::string> args{"kdialog", "--title", request.title};
    switch (request.type) {
        case DialogRequest::OpenFile:
            args.push_back("--getopenfilename");
            break;
        case DialogRequest::SaveFile:
            args.push_back("--getsavefilename");
            break;
        case DialogRequest::SelectFolder:
            args.push_back("--getexistingdirectory");
            break;
    }
    args.push_back(positional(request.defaultPath));
    if (request.type != DialogRequest::SelectFolder && !request.filterPatterns.empty()) {
        std::string patterns = joined(request.filterPatterns, " ");
        // kdialog wants the patterns first: "*.png *.jpg|Images".
        args.push_back(request.filterDescription.empty() ? patterns
                                                         : patterns + "|" + request.filterDescription);
    }
    if (request.type == DialogRequest::OpenFile && request.multiSelect) {
        args.push_back("--multiple");
        args.push_back("--separate-output");
    }
    return args;
}

std::optional<std::string> ToolDialogBackend::show(const DialogRequest& request) {
    if (!hasDisplay()) return std::nullopt;
    ProcessResult result = runner->run(zenityArguments(request), true);
    if (result.started) {
        // A tool that ran but returned non-zero counts as cancelled; trying kdialog here would
        // open a second dialog after the user had closed the first.
        if (result.exitCode != 0) return std::nullopt;
        return withoutFinalNewline(result.output);
    }
    result = runner->run(kdialogArguments(request), true);
    if (!result.started || result.exitCode != 0) return std::nullopt;
    return linesToBars(result.output);
}

void ToolDialogBackend::cancelAll() { runner->cancelAll(); }

}  // namespace platform
