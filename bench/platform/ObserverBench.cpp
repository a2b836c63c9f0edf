/*
 * Times four things apart from each other: merging a burst of change events, processing while
 * nothing changes, carrying a real file write through to its event, and resolving a path. The
 * burst case feeds a fake watcher and a hand-moved clock, so it touches no disk and waits for no
 * real time. The idle and write cases work on temporary folders named after the process ID. In the
 * observer cases the directory is set before startWatching(), and events are taken out by
 * process() followed by pollEvent().
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "foundation/DirectoryObserver.h"
#include "foundation/LocalStorage.h"
#include "platform/FakeFileWatcher.h"

using fs::DirectoryObserver;

// One frame's worth of repeated modifications of a few files, coalesced and then released.
static void BM_CoalesceBurst(benchmark::State& state) {
    auto watcher = std::make_shared<platform::FakeFileWatcher::State>();
    // The observer reads this variable through a lambda that captures it by reference, so changing
    // it moves the observer's time.
    sf::Time now;
    DirectoryObserver observer(platform::FakeFileWatcher::factory(watcher), [&] { return now; });
    observer.setWatchedDirectory("root");
    observer.setEventCoalescence({true, sf::milliseconds(500), sf::Time::Zero});
    observer.startWatching();
    const int files = static_cast<int>(state.range(0));
    DirectoryObserver::Event event;
    for (auto _ : state) {
        for (int repeat = 0; repeat < 100; ++repeat)
            for (int i = 0; i < files; ++i)
                watcher->pending.push_back({"root/file" + std::to_string(i), platform::KindModified, false});
        observer.process();
        // The clock moves only here. One second exceeds the 500 ms set above, so the second
        // process() can release what the first one took in.
        now += sf::seconds(1);
        observer.process();
        while (observer.pollEvent(event)) benchmark::DoNotOptimize(event);
    }
    // Items are the raw notifications pushed in, not the events that come out: 100 per iteration
    // for one file, 6,400 for 64.
    state.SetItemsProcessed(state.iterations() * 100 * files);
}
BENCHMARK(BM_CoalesceBurst)->Arg(1)->Arg(64);

// Idle polling: what process() costs every frame when nothing changed.
static void BM_IdleProcess(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("gm-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "a" / "b");
    DirectoryObserver observer;
    observer.setWatchedDirectory(dir.string());
    observer.setRecursive(true);
    observer.startWatching();
    for (auto _ : state) observer.process();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleProcess);

// A file write until its event leaves the observer.
static void BM_WriteToEvent(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("gm-bench-w-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    DirectoryObserver observer;
    observer.setWatchedDirectory(dir.string());
    observer.startWatching();
    // Opened once and kept open, so an iteration costs a one-byte append rather than an open and
    // close.
    std::ofstream out(dir / "f", std::ios::binary);
    DirectoryObserver::Event event;
    for (auto _ : state) {
        // Without the flush the byte would stay in the stream's buffer and process() would have no
        // write to find.
        out << 'x' << std::flush;
        observer.process();
        if (!observer.pollEvent(event)) state.SkipWithError("no event");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteToEvent);

// The storage is built outside the loop, so only resolve() is timed, on a path mixing a backslash,
// a doubled slash and a parent step.
static void BM_ResolvePath(benchmark::State& state) {
    const fs::LocalStorage storage("/home/user/.local/share/Pulsevane");
    for (auto _ : state) benchmark::DoNotOptimize(storage.resolve("saves\\slot1//../progress.dat"));
}
BENCHMARK(BM_ResolvePath);
