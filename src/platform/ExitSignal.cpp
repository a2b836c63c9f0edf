#include "platform/ExitSignal.h"

#include <atomic>
#include <csignal>

namespace platform {
namespace {

std::atomic<bool> exitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onExitSignal(int) { exitSignalled.store(true); }

}  // namespace

void installExitSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    // The handler runs once; the default action is back for the next signal.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool isExitSignalled() { return exitSignalled.load(); }

void clearExitSignal() { exitSignalled.store(false); }

}  // namespace platform
