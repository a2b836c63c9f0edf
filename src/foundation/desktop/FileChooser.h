/*
 * Declares a dialog that its owner configures through setters, opens with showDialog and then
 * polls or waits for. One chooser has at most one dialog open at a time, and a new one replaces
 * the previous result. Once finished, a result is either done, with at least one file, or
 * cancelled, with none; after clear it is neither until the next dialog finishes.
 */
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/DialogBackend.h"

// The native open, save and select-folder dialog, run on a worker thread of its own so
// that the caller may poll for the result or wait for it.
class FileChooser {
public:
    // execute casts these values straight to the backend's request type and checks the range by
    // the first and last of them, so numbers and order must stay in step with both.
    enum DialogType : int { OpenFile = 0, SaveFile = 1, SelectFolder = 2 };

    // A snapshot of the chooser's fields, taken when a dialog is opened and owned by its worker.
    struct FileChooserSettings {
        std::string title;
        std::string defaultPath;
        std::string filterDescription;
        std::vector<std::string> filterPatterns;
        bool multiSelectAllowed = false;
    };

    // Shared between the chooser and its worker; files are read only after done is seen.
    struct Result {
        std::atomic<bool> done{false};
        std::vector<std::string> files;
    };

    FileChooser();
    explicit FileChooser(std::shared_ptr<platform::DialogBackend> backend);
    ~FileChooser();
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;

    void setTitle(const std::string& value) { title = value; }
    const std::string& getTitle() const { return title; }
    void setDefaultPath(const std::string& value) { defaultPath = value; }
    const std::string& getDefaultPath() const { return defaultPath; }
    void setFilterDescription(const std::string& value) { filterDescription = value; }
    const std::string& getFilterDescription() const { return filterDescription; }
    void setFilterPatterns(const std::vector<std::string>& value) { filterPatterns = value; }
    const std::vector<std::string>& getFilterPatterns() const { return filterPatterns; }
    void setMultiSelectAllowed(bool value) { multiSelectAllowed = value; }
    bool isMultiSelectAllowed() const { return multiSelectAllowed; }
    void setAutoSetDefault(bool value) { autoSetDefault = value; }
    bool isAutoSetDefault() const { return autoSetDefault; }

    bool showDialog(DialogType type);
    bool isOpen() const;
    void wait();
    bool isDone() const;
    bool isCancelled() const;
    void clear();
    const std::string& getSelectedFile() const;
    const std::vector<std::string>& getSelectedFiles() const;

private:
    // Static, and given all it needs by value, so that the worker can outlive the chooser without
    // touching its members.
    static void execute(DialogType type, FileChooserSettings settings, std::shared_ptr<Result> result,
                        std::shared_ptr<platform::DialogBackend> backend);
    bool hasFinishedResult() const;
    void releaseWorker();

    std::string title;
    std::string defaultPath;
    std::string filterDescription;
    std::vector<std::string> filterPatterns;
    bool multiSelectAllowed = false;
    // Makes the last file of the previous selection the default path of the next dialog.
    bool autoSetDefault = true;
    bool cleared = false;
    std::thread worker;
    // Null until the first dialog is shown; each dialog gets a fresh one.
    std::shared_ptr<Result> result;
    std::shared_ptr<platform::DialogBackend> backend;
};
