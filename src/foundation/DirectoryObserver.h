/*
 * Declares the event, its coalescing settings and the observer that passes changes from a platform
 * watcher to a polling caller. The owner chooses folder and mask, calls startWatching(), then
 * alternates process() with pollEvent() until the queue is empty. Repeated events can be merged in
 * a map keyed by the event itself.
 */
#pragma once

#include <SFML/System/Time.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>

#include "foundation/Logger.h"
#include "platform/FileWatcher.h"

namespace fs {

// What a change notification knew about the changed entry.
class FileHandle {
public:
    FileHandle(std::string path, bool directory) : path(std::move(path)), directory(directory) {}

    const std::string& getPath() const { return path; }
    bool isDirectory() const { return directory; }
    bool isFile() const { return !directory; }

private:
    std::string path;
    bool directory;
};

class WatcherImpl;

// Reports changes inside one directory (optionally its tree) as a queue of events.
// Never threaded: the owner calls process() once per frame.
class DirectoryObserver {
public:
    struct Event {
        // Each value is a separate bit, so types can be combined into an event mask.
        enum Type : std::int32_t {
            Created = 1,
            Removed = 2,
            Modified = 4,
            RenamedOld = 8,
            RenamedNew = 16,
            AttributesChanged = 32,
        };

        Type type = static_cast<Type>(0);
        std::string path;
        std::shared_ptr<FileHandle> file;

        // The file handle is ignored: each notification creates a new one, and comparing it would
        // keep repetitions from matching. EventHash must use no field that is ignored here.
        bool operator==(const Event& other) const { return type == other.type && path == other.path; }
    };

    struct EventHash {
        std::size_t operator()(const Event& event) const {
            return std::hash<std::string>()(event.path) ^ static_cast<std::size_t>(event.type);
        }
    };

    // interval is the quiet time needed after the latest repetition, maximum the longest hold
    // since the first one; zero turns either limit off.
    struct CoalescenceSettings {
        bool enabled = false;
        sf::Time interval;
        sf::Time maximum;
    };

    // Creation time and time of the latest repetition of one held-back event.
    struct EventCoalescenceTimer {
        sf::Time created;
        sf::Time lastSeen;
    };

    // The time source for coalescing; a steady clock unless a test replaces it.
    using TimeSource = std::function<sf::Time()>;

    DirectoryObserver();
    explicit DirectoryObserver(platform::FileWatcherFactory watcherFactory, TimeSource timeSource = {});
    // Defined in the source file, because deleting the watcher needs the complete WatcherImpl
    // type.
    ~DirectoryObserver();
    // WatcherImpl keeps a reference to its observer, so an observer must stay at one address.
    DirectoryObserver(const DirectoryObserver&) = delete;
    DirectoryObserver& operator=(const DirectoryObserver&) = delete;

    void setWatchedDirectory(const std::string& directory);
    const std::string& getWatchedDirectory() const { return watchedDirectory; }
    void setEventMask(int mask);
    int getEventMask() const { return eventMask; }
    void setRecursive(bool recursive);
    bool isRecursive() const { return recursiveFlag; }
    void updateSettings();
    // Needs no restart: the settings are read at each push and each expiry check.
    void setEventCoalescence(const CoalescenceSettings& settings) { coalescence = settings; }
    const CoalescenceSettings& getEventCoalescence() const { return coalescence; }

    void startWatching();
    void stopWatching();
    bool isWatching() const { return watching; }

    void process();
    // Returns false and leaves event untouched when the queue is empty.
    bool pollEvent(Event& event);
    void clearQueue();

    bool isCoalescedEventExpired(const EventCoalescenceTimer& timer) const;
    void pushEvent(const Event& event, bool coalesce);

private:
    void restartIfWatching();

    // May be true while watcher is null, when there is no folder or no event bit to watch.
    bool watching = false;
    bool recursiveFlag = false;
    std::unique_ptr<WatcherImpl> watcher;
    std::queue<Event> queue;
    CoalescenceSettings coalescence;
    std::unordered_map<Event, EventCoalescenceTimer, EventHash> coalesced;
    std::string watchedDirectory;
    // 31 = 1 + 2 + 4 + 8 + 16: all types except AttributesChanged.
    int eventMask = 31;
    Logger log{"DirectoryObserver"};
    platform::FileWatcherFactory watcherFactory;
    TimeSource now;
};

}  // namespace fs
