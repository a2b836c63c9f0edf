// The process-wide generator behind the exports: one worker thread that runs commands in the
// order posted, and the table of result slots through which callers collect their levels.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "levellib/api/LevelDataRecord.h"
#include "levellib/api/LevelGame.h"

namespace ossar {

struct LevelResultSlot {
    enum Status : int32_t { kFree = 0, kPending = 1, kReady = 2 };
    int32_t status = kFree;
    std::unique_ptr<LevelDataRecord> record;
    // The request this slot waits for; a result with another ticket is stale and dropped.
    uint64_t ticket = 0;
    // Ready without a record of its own: not even the empty level could be built for it, and
    // the view is the generator's shared empty one.
    bool failed = false;
};

class LevelGenerator {
public:
    explicit LevelGenerator(LevelGame& game);
    ~LevelGenerator();
    LevelGenerator(const LevelGenerator&) = delete;
    LevelGenerator& operator=(const LevelGenerator&) = delete;

    // The library's generator, created on first use and destroyed at unload.
    static LevelGenerator& instance();
    // Stops and joins the library generator's worker once its queue has drained, when the
    // generator exists; what runs first when the shared library ends.
    static void StopLiveWorker();

    void init(const char* gameDataText);
    // The slot number, or -1 when the request is refused (reported as an error line).
    int generateLevel(const OssarLevel_GenerationParameters* params);
    const LevelDataView* getLevelData(int slot);
    void freeLevel(int slot);
    // Stops the worker once every queued command has run. Slots and views stay. Only this call
    // waits for the worker: the other calls go on meanwhile, and a command posted while the worker
    // stops runs on it or on the next one.
    void cleanUp();

    int32_t getLevelStatus(int slot);
    const LevelDataRecord* getLevelRecord(int slot);
    // Blocks while the slot is pending; its status then (0 when outside the table).
    int32_t waitForLevel(int slot);
    size_t slotCount();
    // Commands posted and not yet taken by the worker.
    size_t waitingCommands();

private:
    struct Reservation {
        int slot;
        uint64_t ticket;
    };

    void postCommand(std::function<void()> command);
    void postCommandLocked(std::function<void()> command);  // with lifecycleMutex_ held
    // A collection for a free, unless one is already waiting.
    void postCollection();
    void ensureCommandThreadStarted();
    Reservation reserveSlot();
    void runCommands();
    void runGeneration(const OssarLevel_GenerationParameters& params, Reservation reservation);
    void storeResult(Reservation reservation, std::unique_ptr<LevelDataRecord> record);
    void collect();

    LevelGame& game_;
    // The view of a slot whose request could not build even its empty level.
    const std::unique_ptr<LevelDataRecord> failureRecord_;
    std::vector<LevelResultSlot> results_;
    std::set<size_t> freeSlots_;  // free slots below the table's end, lowest first
    uint64_t textHash_ = 0;
    std::deque<std::function<void()>> commands_;
    bool collectionWaiting_ = false;  // a free's collection is queued and not yet taken
    std::atomic<bool> running_{false};
    std::thread commandThread_;
    std::condition_variable commandSignal_;
    std::condition_variable readySignal_;
    std::condition_variable lifecycleSignal_;  // a stop has ended
    std::mutex mutex_;                         // commands_, results_ and freeSlots_
    std::mutex lifecycleMutex_;                // textHash_, stopping_, and starting and stopping the worker
    bool stopping_ = false;                    // a cleanUp joins the worker it stopped
    uint64_t nextTicket_ = 1;
};

}  // namespace ossar
