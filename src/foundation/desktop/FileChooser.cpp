/*
 * Runs a native dialog on a worker thread and hands its answer back through a shared Result.
 * showDialog copies the settings and starts execute, which asks the backend and finally sets done;
 * the polling methods look at files only after that. A chooser destroyed while its dialog is open
 * passes its worker to AbandonedDialogs, so its destructor does not wait for the user.
 */
#include "foundation/desktop/FileChooser.h"

#include <mutex>
#include <utility>

#include "foundation/Utilities.h"

namespace {

// Workers of choosers destroyed while their dialog was open. They are joined once their
// dialog has closed, at the latest at program exit, when any dialog still open is closed.
class AbandonedDialogs {
public:
    static AbandonedDialogs& instance() {
        static AbandonedDialogs dialogs;
        return dialogs;
    }

    void adopt(std::thread worker, std::shared_ptr<FileChooser::Result> result,
               std::shared_ptr<platform::DialogBackend> backend) {
        std::lock_guard<std::mutex> lock(mutex);
        // Each new arrival clears out the workers that have finished since, so the list does not
        // keep growing.
        reapFinished();
        entries.push_back({std::move(worker), std::move(result), std::move(backend)});
    }

    ~AbandonedDialogs() {
        std::lock_guard<std::mutex> lock(mutex);
        // Every dialog is told to close before the first join, so that no join waits for a dialog
        // not yet cancelled.
        for (Entry& entry : entries) entry.backend->cancelAll();
        for (Entry& entry : entries) entry.worker.join();
    }

private:
    struct Entry {
        std::thread worker;
        std::shared_ptr<FileChooser::Result> result;
        std::shared_ptr<platform::DialogBackend> backend;
    };

    void reapFinished() {
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->result->done.load(std::memory_order_acquire)) {
                // The join is short, because done is the last thing a worker sets. It must come
                // before the erase: destroying a joinable thread ends the program.
                it->worker.join();
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex mutex;
    std::vector<Entry> entries;
};

// The getters return references, so they need lasting empty objects to refer to when there is no
// selection.
const std::string emptyPath;
const std::vector<std::string> emptyPaths;

}  // namespace

FileChooser::FileChooser() : FileChooser(std::make_shared<platform::ToolDialogBackend>()) {}

FileChooser::FileChooser(std::shared_ptr<platform::DialogBackend> backend) : backend(std::move(backend)) {
    AbandonedDialogs::instance();  // built before any chooser ends, so destroyed after them
}

FileChooser::~FileChooser() {
    if (!worker.joinable()) return;
    if (isOpen()) {
        AbandonedDialogs::instance().adopt(std::move(worker), result, backend);
    } else {
        worker.join();
    }
}

bool FileChooser::showDialog(DialogType type) {
    if (isOpen()) return false;
    cleared = false;
    // Must run before the old result is replaced below. clear() only hides a result, so a cleared
    // selection still becomes the next default path.
    if (autoSetDefault && result && !result->files.empty()) defaultPath = result->files.back();
    result = std::make_shared<Result>();
    releaseWorker();
    // The worker gets its own copy, so setters called while the dialog is open affect only the
    // next one.
    FileChooserSettings settings{title, defaultPath, filterDescription, filterPatterns, multiSelectAllowed};
    worker = std::thread(&FileChooser::execute, type, std::move(settings), result, backend);
    return true;
}

// The previous worker has stored its result already; only its last instructions remain.
void FileChooser::releaseWorker() {
    if (worker.joinable()) worker.join();
}

bool FileChooser::isOpen() const { return result && !result->done.load(std::memory_order_acquire); }

void FileChooser::wait() {
    // After the join the worker is no longer joinable, which the destructor and releaseWorker both
    // allow for.
    if (isOpen() && worker.joinable()) worker.join();
}

bool FileChooser::hasFinishedResult() const {
    return !cleared && result && result->done.load(std::memory_order_acquire);
}

bool FileChooser::isDone() const { return hasFinishedResult() && !result->files.empty(); }

bool FileChooser::isCancelled() const { return hasFinishedResult() && result->files.empty(); }

void FileChooser::clear() {
    // Has no effect while a dialog is open; its result will still be reported.
    if (!isOpen()) cleared = true;
}

const std::string& FileChooser::getSelectedFile() const {
    return isDone() ? result->files.back() : emptyPath;
}

const std::vector<std::string>& FileChooser::getSelectedFiles() const {
    return isDone() ? result->files : emptyPaths;
}

void FileChooser::execute(DialogType type, FileChooserSettings settings, std::shared_ptr<Result> result,
                          std::shared_ptr<platform::DialogBackend> backend) {
    // An unknown type finishes at once without files, which reads as cancelled.
    if (type < OpenFile || type > SelectFolder) {
        result->done.store(true, std::memory_order_release);
        return;
    }
    platform::DialogRequest request;
    request.type = static_cast<platform::DialogRequest::Type>(type);
    request.title = std::move(settings.title);
    request.defaultPath = std::move(settings.defaultPath);
    request.filterDescription = std::move(settings.filterDescription);
    request.filterPatterns = std::move(settings.filterPatterns);
    request.multiSelect = settings.multiSelectAllowed;
    std::optional<std::string> answer = backend->show(request);
    if (answer) {
        // Several files arrive as one text parted by "|": "a|b" gives two entries. An empty answer
        // gives none and so reads as cancelled.
        if (request.multiSelect && type == OpenFile) {
            result->files = splitString(*answer, "|", false);
        } else {
            result->files.push_back(std::move(*answer));
        }
    }
    // Must stay the last step: the release store pairs with the acquire loads of done, making the
    // files written above visible to the thread that polls.
    result->done.store(true, std::memory_order_release);
}
