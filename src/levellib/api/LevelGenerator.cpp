#include "levellib/api/LevelGenerator.h"

#include <atomic>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "levellib/api/GenerationParameters.h"
#include "levellib/api/HostLevelGame.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Print.h"
#include "levellib/runtime/ThreadStorage.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace ossar {

namespace {
void reportError(const String& text) {
    try {
        PrintMessage(u"OssarLevel error: " + text);
    } catch (...) {
        // Nothing more can be reported.
    }
}

void reportError(const std::string& text) {
    try {
        reportError(widen(text));
    } catch (...) {
        // Nothing more can be reported.
    }
}

// The message is built inside the handler too, so that no failure escapes while reporting one.
void reportGenerationError(const char16_t* detail, const String* gameText) noexcept {
    try {
        String text = u"An exception was thrown during level generation";
        if (gameText) text += u": " + *gameText;
        if (detail) text += String(u": ") + detail;
        reportError(text);
    } catch (...) {
        // Nothing more can be reported.
    }
}

void reportGenerationError(const char* what) noexcept {
    try {
        const String detail = widen(what);
        reportGenerationError(detail.c_str(), nullptr);
    } catch (...) {
        reportGenerationError(nullptr, nullptr);
    }
}

void reportNoMemory(int slot) noexcept {
    try {
        reportError("no memory for the level of slot " + std::to_string(slot));
    } catch (...) {
        // Nothing more can be reported.
    }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool inTable(int slot, size_t size) { return slot >= 0 && static_cast<size_t>(slot) < size; }

constinit std::atomic<LevelGenerator*> liveGenerator{nullptr};
}  // namespace

LevelGenerator::LevelGenerator(LevelGame& game) : game_(game), failureRecord_(BuildEmptyLevelData()) {}

LevelGenerator::~LevelGenerator() {
    cleanUp();
    LevelGenerator* self = this;
    liveGenerator.compare_exchange_strong(self, nullptr);
}

LevelGenerator& LevelGenerator::instance() {
    static HostLevelGame game;
    static LevelGenerator generator(game);
    liveGenerator.store(&generator);
    return generator;
}

void LevelGenerator::StopLiveWorker() {
    if (LevelGenerator* generator = liveGenerator.load()) generator->cleanUp();
}

void LevelGenerator::init(const char* gameDataText) {
    if (!gameDataText) {
        reportError("OssarLevel_init was given a NULL text");
        return;
    }
    // Read no further than one byte past the limit: a longer text is refused whatever follows.
    const size_t length = strnlen(gameDataText, OSSARLEVEL_MAX_GAME_DATA_BYTES + 1);
    if (length > OSSARLEVEL_MAX_GAME_DATA_BYTES) {
        reportError("the game data is longer than " + std::to_string(OSSARLEVEL_MAX_GAME_DATA_BYTES) +
                    " bytes and is refused");
        return;
    }
    // A leading UTF-8 byte-order mark is no part of the document.
    std::string_view text(gameDataText, length);
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const uint64_t hash = XXH64(text.data(), text.size(), 0);
    std::lock_guard lifecycle(lifecycleMutex_);
    if (textHash_ != 0 && textHash_ == hash) return;
    textHash_ = hash;
    postCommandLocked([this, copy = std::string(text)] { game_.initGame(widen(copy)); });
}

int LevelGenerator::generateLevel(const OssarLevel_GenerationParameters* params) {
    if (!params) {
        reportError("generateLevel refused: the parameter record is NULL");
        return -1;
    }
    std::string refusal;
    std::shared_ptr<GenerationParametersWrapper> request =
        GenerationParametersWrapper::Copy(*params, refusal);
    if (!request) {
        reportError("generateLevel refused: " + refusal);
        return -1;
    }
    const Reservation reservation = reserveSlot();
    postCommand([this, request, reservation] { runGeneration(request->params, reservation); });
    return reservation.slot;
}

const LevelDataView* LevelGenerator::getLevelData(int slot) {
    std::lock_guard lock(mutex_);
    if (!inTable(slot, results_.size())) return nullptr;
    const LevelResultSlot& entry = results_[static_cast<size_t>(slot)];
    if (entry.status != LevelResultSlot::kReady) return nullptr;
    if (entry.failed) return &failureRecord_->view;
    return entry.record ? &entry.record->view : nullptr;
}

void LevelGenerator::freeLevel(int slot) {
    postCollection();
    std::vector<std::unique_ptr<LevelDataRecord>> freed;
    {
        std::lock_guard lock(mutex_);
        if (!inTable(slot, results_.size())) return;
        LevelResultSlot& entry = results_[static_cast<size_t>(slot)];
        entry.status = LevelResultSlot::kFree;
        entry.ticket = 0;
        entry.failed = false;
        freed.push_back(std::move(entry.record));
        freeSlots_.insert(static_cast<size_t>(slot));
        while (!results_.empty() && results_.back().status == LevelResultSlot::kFree) {
            freed.push_back(std::move(results_.back().record));
            results_.pop_back();
            freeSlots_.erase(results_.size());
        }
    }
    readySignal_.notify_all();
}

// The join runs without the lifecycle lock, so that the other calls go on while the queue drains.
// A command posted meanwhile is queued: the stopping worker runs it when it is still draining,
// otherwise a new worker is started for it once the old one has ended. One stop at a time.
void LevelGenerator::cleanUp() {
    std::unique_lock lifecycle(lifecycleMutex_);
    lifecycleSignal_.wait(lifecycle, [this] { return !stopping_; });
    if (!running_) return;
    {
        std::lock_guard lock(mutex_);
        commands_.emplace_back([this] { collect(); });
        running_ = false;
    }
    commandSignal_.notify_all();
    std::thread worker = std::move(commandThread_);
    stopping_ = true;
    lifecycle.unlock();
    if (worker.joinable()) worker.join();
    lifecycle.lock();
    stopping_ = false;
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        queued = !commands_.empty();
    }
    if (queued) ensureCommandThreadStarted();
    lifecycle.unlock();
    lifecycleSignal_.notify_all();
}

int32_t LevelGenerator::getLevelStatus(int slot) {
    std::lock_guard lock(mutex_);
    return inTable(slot, results_.size()) ? results_[static_cast<size_t>(slot)].status
                                          : LevelResultSlot::kFree;
}

const LevelDataRecord* LevelGenerator::getLevelRecord(int slot) {
    std::lock_guard lock(mutex_);
    return inTable(slot, results_.size()) ? results_[static_cast<size_t>(slot)].record.get() : nullptr;
}

int32_t LevelGenerator::waitForLevel(int slot) {
    std::unique_lock lock(mutex_);
    readySignal_.wait(lock, [&] {
        return !inTable(slot, results_.size()) ||
               results_[static_cast<size_t>(slot)].status != LevelResultSlot::kPending;
    });
    return inTable(slot, results_.size()) ? results_[static_cast<size_t>(slot)].status
                                          : LevelResultSlot::kFree;
}

size_t LevelGenerator::slotCount() {
    std::lock_guard lock(mutex_);
    return results_.size();
}

size_t LevelGenerator::waitingCommands() {
    std::lock_guard lock(mutex_);
    return commands_.size();
}

void LevelGenerator::postCommand(std::function<void()> command) {
    std::lock_guard lifecycle(lifecycleMutex_);
    postCommandLocked(std::move(command));
}

void LevelGenerator::postCommandLocked(std::function<void()> command) {
    if (!running_ && !stopping_) ensureCommandThreadStarted();
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
    }
    commandSignal_.notify_all();
}

// A waiting collection is in the queue, and a worker runs it, so a free has nothing to add.
void LevelGenerator::postCollection() {
    std::lock_guard lifecycle(lifecycleMutex_);
    {
        std::lock_guard lock(mutex_);
        if (collectionWaiting_) return;
        collectionWaiting_ = true;
    }
    postCommandLocked([this] {
        {
            std::lock_guard taken(mutex_);
            collectionWaiting_ = false;
        }
        collect();
    });
}

void LevelGenerator::ensureCommandThreadStarted() {
    if (commandThread_.joinable()) commandThread_.join();
    running_.exchange(true);
    commandThread_ = std::thread([this] { runCommands(); });
}

LevelGenerator::Reservation LevelGenerator::reserveSlot() {
    std::lock_guard lock(mutex_);
    const uint64_t ticket = nextTicket_++;
    if (!freeSlots_.empty()) {
        const size_t lowest = *freeSlots_.begin();
        freeSlots_.erase(freeSlots_.begin());
        results_[lowest].status = LevelResultSlot::kPending;
        results_[lowest].ticket = ticket;
        return {static_cast<int>(lowest), ticket};
    }
    results_.push_back(LevelResultSlot{LevelResultSlot::kPending, nullptr, ticket});
    return {static_cast<int>(results_.size() - 1), ticket};
}

// The worker's kept storage is made here and freed before the thread ends, so that the thread
// leaves nothing to its exit that would need the loader (see runtime/ThreadStorage.h).
void LevelGenerator::runCommands() {
    ThreadStorage storage;
    std::unique_lock lock(mutex_);
    for (;;) {
        while (!commands_.empty()) {
            std::function<void()> command = std::move(commands_.front());
            commands_.pop_front();
            lock.unlock();
            try {
                command();
            } catch (...) {
                reportError("a command failed on the worker");
            }
            command = nullptr;  // releases what the command holds before the lock is taken again
            lock.lock();
        }
        if (!running_) return;
        commandSignal_.wait(lock);
    }
}

// No error leaves the worker: a request that fails is reported and yields an empty level.
void LevelGenerator::runGeneration(const OssarLevel_GenerationParameters& params, Reservation reservation) {
    std::unique_ptr<LevelDataRecord> record;
    try {
        record = game_.generate(params);
    } catch (const GameError& e) {
        // The game's own text, not its UTF-8 form widened byte by byte.
        reportGenerationError(nullptr, &e.text());
    } catch (const std::exception& e) {
        reportGenerationError(e.what());
    } catch (...) {
        reportGenerationError(nullptr, nullptr);
    }
    try {
        if (!record) record = BuildEmptyLevelData();
    } catch (...) {
        reportNoMemory(reservation.slot);
    }
    storeResult(reservation, std::move(record));
}

void LevelGenerator::storeResult(Reservation reservation, std::unique_ptr<LevelDataRecord> record) {
    std::unique_ptr<LevelDataRecord> dropped;
    {
        std::lock_guard lock(mutex_);
        const bool current =
            inTable(reservation.slot, results_.size()) &&
            results_[static_cast<size_t>(reservation.slot)].ticket == reservation.ticket &&
            results_[static_cast<size_t>(reservation.slot)].status == LevelResultSlot::kPending;
        if (!current) {
            dropped = std::move(record);  // the slot was freed while pending
        } else {
            LevelResultSlot& entry = results_[static_cast<size_t>(reservation.slot)];
            dropped = std::move(entry.record);
            entry.failed = !record;
            entry.record = std::move(record);
            entry.status = LevelResultSlot::kReady;
        }
    }
    readySignal_.notify_all();
}

void LevelGenerator::collect() { game_.collectGarbage(); }

}  // namespace ossar
