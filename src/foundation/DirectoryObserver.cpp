/*
 * Turns platform change notifications into a queue of events. process() polls the watcher, whose
 * callback runs through WatcherImpl into pushEvent(), which either queues an event at once or
 * holds it in a map with a timer. The same process() call then moves expired events from the map
 * to the queue, and pollEvent() takes them out. Folder, mask and recursion reach the platform only
 * when a WatcherImpl is built, so changing them restarts a running watch.
 */
#include "foundation/DirectoryObserver.h"

#include <chrono>
#include <exception>

namespace fs {

namespace {

sf::Time steadyNow() {
    using namespace std::chrono;
    return sf::microseconds(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// Observer event bits -> watcher kinds. Modified also asks for the root-change kind.
int watcherKinds(int mask) {
    using E = DirectoryObserver::Event;
    int kinds = 0;
    if (mask & E::Created) kinds |= platform::KindCreated;
    if (mask & E::Removed) kinds |= platform::KindRemoved;
    if (mask & E::Modified) kinds |= platform::KindModified | platform::KindRootChanged;
    if (mask & E::RenamedOld) kinds |= platform::KindRenamedOld;
    if (mask & E::RenamedNew) kinds |= platform::KindRenamedNew;
    if (mask & E::AttributesChanged) kinds |= platform::KindAttributes;
    return kinds;
}

DirectoryObserver::Event::Type eventType(int kind) {
    using E = DirectoryObserver::Event;
    switch (kind) {
        case platform::KindCreated:
            return E::Created;
        case platform::KindRemoved:
            return E::Removed;
        case platform::KindModified:
        case platform::KindRootChanged:
            return E::Modified;
        case platform::KindAttributes:
            return E::AttributesChanged;
        case platform::KindRenamedOld:
            return E::RenamedOld;
        case platform::KindRenamedNew:
            return E::RenamedNew;
        default:
            // An unknown kind becomes type 0, which matches no event bit; poll() still pushes it.
            return static_cast<E::Type>(0);
    }
}

}  // namespace

// Connects one platform watcher to its observer.
class WatcherImpl {
public:
    WatcherImpl(DirectoryObserver& observer, std::unique_ptr<platform::FileWatcher> watcher,
                const std::string& directory, int mask, bool recursive)
        : observer(observer), watcher(std::move(watcher)) {
        // The parameter of the same name has been moved from and is null here, hence the explicit
        // this->.
        this->watcher->watch(directory, watcherKinds(mask), recursive);
    }

    void poll() {
        watcher->poll([this](const platform::WatchNotification& note) {
            DirectoryObserver::Event event;
            event.type = eventType(note.kind);
            event.path = note.path;
            event.file = std::make_shared<FileHandle>(note.path, note.directory);
            // Only KindModified may be held back. KindRootChanged also maps to Modified but is
            // queued without delay.
            observer.pushEvent(event, note.kind == platform::KindModified);
        });
    }

private:
    DirectoryObserver& observer;
    std::unique_ptr<platform::FileWatcher> watcher;
};

DirectoryObserver::DirectoryObserver() : DirectoryObserver(platform::createFileWatcher) {}

// An empty time source is replaced by the steady clock, so now can be called without a check.
DirectoryObserver::DirectoryObserver(platform::FileWatcherFactory watcherFactory, TimeSource timeSource)
    : watcherFactory(std::move(watcherFactory)),
      now(timeSource ? std::move(timeSource) : TimeSource(steadyNow)) {}

DirectoryObserver::~DirectoryObserver() { stopWatching(); }

// Does nothing while stopped; startWatching() later picks up the stored settings.
void DirectoryObserver::restartIfWatching() {
    if (watching) {
        stopWatching();
        startWatching();
    }
}

void DirectoryObserver::setWatchedDirectory(const std::string& directory) {
    if (directory == watchedDirectory) return;
    watchedDirectory = directory;
    restartIfWatching();
}

void DirectoryObserver::setEventMask(int mask) {
    if (mask == eventMask) return;
    eventMask = mask;
    restartIfWatching();
}

void DirectoryObserver::setRecursive(bool recursive) {
    if (recursive == recursiveFlag) return;
    recursiveFlag = recursive;
    restartIfWatching();
}

void DirectoryObserver::updateSettings() { restartIfWatching(); }

void DirectoryObserver::startWatching() {
    if (watching) return;
    // With no folder or no event bits this counts as watching without a watcher, so a later setter
    // call restarts it and builds a real one.
    if (watchedDirectory.empty() || eventMask == 0) {
        watcher.reset();
        watching = true;
        return;
    }
    try {
        watcher = std::make_unique<WatcherImpl>(*this, watcherFactory(), watchedDirectory, eventMask,
                                                recursiveFlag);
        // Reached only if construction did not throw. After a failure watching stays false, so
        // setters do not retry; startWatching() must be called again.
        watching = true;
    } catch (const std::exception& e) {
        log.error("Error occurred while creating directory observer for '{}': {}", watchedDirectory,
                  e.what());
        watcher.reset();
    }
}

// Queued and held-back events survive a stop and can still be fetched.
void DirectoryObserver::stopWatching() {
    watcher.reset();
    watching = false;
}

void DirectoryObserver::process() {
    if (watcher) {
        try {
            watcher->poll();
        } catch (const std::exception& e) {
            log.error("Error occurred while observing directory '{}': {}", watchedDirectory, e.what());
            stopWatching();
        }
    }
    // Runs even after a failed poll or without a watcher, so held-back events still come out. They
    // leave in map order, not in order of arrival.
    for (auto it = coalesced.begin(); it != coalesced.end();) {
        if (isCoalescedEventExpired(it->second)) {
            queue.push(it->first);
            it = coalesced.erase(it);
        } else {
            ++it;
        }
    }
}

bool DirectoryObserver::pollEvent(Event& event) {
    if (queue.empty()) return false;
    event = std::move(queue.front());
    queue.pop();
    return true;
}

// Held-back events are not dropped and may enter the queue later.
void DirectoryObserver::clearQueue() { queue = {}; }

bool DirectoryObserver::isCoalescedEventExpired(const EventCoalescenceTimer& timer) const {
    if (!coalescence.enabled) return true;
    const sf::Time current = now();
    // A limit of zero is ignored. With interval 100 ms and maximum 500 ms, an event repeated every
    // 50 ms is never quiet long enough, so it is released 500 ms after it was first seen.
    if (coalescence.maximum > sf::Time::Zero && current - timer.created >= coalescence.maximum) return true;
    if (coalescence.interval > sf::Time::Zero && current - timer.lastSeen >= coalescence.interval)
        return true;
    return false;
}

void DirectoryObserver::pushEvent(const Event& event, bool coalesce) {
    if (coalesce && coalescence.enabled) {
        const sf::Time current = now();
        // try_emplace leaves an existing entry alone, so created keeps the first time and only
        // lastSeen moves on.
        auto [entry, added] = coalesced.try_emplace(event, EventCoalescenceTimer{current, current});
        entry->second.lastSeen = current;
        return;
    }
    // An equal event still held back is dropped, or the same change would be reported twice.
    coalesced.erase(event);
    queue.push(event);
}

}  // namespace fs
