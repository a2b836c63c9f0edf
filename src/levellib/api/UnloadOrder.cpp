// The order in which the shared library ends: the worker first, then the statics.
//
// The game's statics are function-local and many are first touched on the worker, after the
// generator exists, so the C runtime would destroy them before the generator drains its queue.
// The shared library is linked with its registrations of static destructors wrapped: they are
// kept here, and one handler, registered with the first of them, stops and joins the worker (the
// queue drains with every static alive) and then destroys the statics, newest first. It runs at
// exit and when the library is unloaded. Only the shared library holds this file; the static
// library of the tests keeps the runtime's own order.
#include <array>
#include <cstddef>
#include <mutex>

#include "levellib/api/LevelGenerator.h"
#include "levellib/runtime/ThreadStorage.h"

// Declared as the compiler declares it for the statics of inline functions (a global variable's
// name is the same in either linkage); a C-linkage declaration would clash with that one.
extern void* __dso_handle __attribute__((visibility("hidden")));

extern "C" {
int __real___cxa_atexit(void (*run)(void*), void* object, void* dso);
int __wrap___cxa_atexit(void (*run)(void*), void* object, void* dso);
}

namespace {

struct Destructor {
    void (*run)(void*) = nullptr;
    void* object = nullptr;
};

// Far above the statics the library has; a registration beyond it goes to the runtime.
constexpr size_t kCapacity = 4096;

constinit std::mutex registryMutex;
constinit std::array<Destructor, kCapacity> destructors{};
constinit size_t destructorCount = 0;
constinit bool handlerRegistered = false;

bool takeNewest(Destructor& next) {
    std::lock_guard lock(registryMutex);
    if (destructorCount == 0) return false;
    next = destructors[--destructorCount];
    return true;
}

void endLibrary(void*) {
    ossar::LevelGenerator::StopLiveWorker();
    // The statics end with storage of this thread's own, freed here, so that nothing their
    // destructors free or keep is left to this thread's exit after the library is gone.
    ossar::ThreadStorage storage;
    // A destructor that touches a static not made before registers it here and it runs next.
    for (Destructor next; takeNewest(next);) next.run(next.object);
}

}  // namespace

extern "C" int __wrap___cxa_atexit(void (*run)(void*), void* object, void* dso) {
    {
        std::lock_guard lock(registryMutex);
        if (dso == &__dso_handle && destructorCount < kCapacity) {
            if (!handlerRegistered) {
                if (__real___cxa_atexit(endLibrary, nullptr, &__dso_handle) != 0) return -1;
                handlerRegistered = true;
            }
            destructors[destructorCount++] = {run, object};
            return 0;
        }
    }
    return __real___cxa_atexit(run, object, dso);
}
