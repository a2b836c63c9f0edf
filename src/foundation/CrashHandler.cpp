/*
 * Installs one handler for five fatal signals; it writes the signal's name and a backtrace to a
 * report file and then lets the process die. init stores the path, loads the unwinder and sets up
 * the alternate stack before it registers the handler, because a signal may arrive right after
 * that. The remaining public functions run in ordinary code and work on the name that init
 * accepted.
 */
#include "foundation/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "foundation/Utilities.h"

namespace {

std::string dumpFileName;

// Everything the signal handler touches is prepared in advance: it may only use
// async-signal-safe calls.
char reportPath[4096];
constexpr std::array<int, 5> fatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
alignas(16) char alternateStack[64 * 1024];

const char* signalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (segmentation fault)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGABRT:
            return "SIGABRT (abort)";
        default:
            return "unknown signal";
    }
}

void writeText(int fd, const char* text) {
    const ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

void onFatalSignal(int signal) {
    // O_TRUNC replaces an earlier report. If the file can't be opened, the report is skipped but
    // the signal is still raised.
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writeText(fd, "Fatal signal: ");
        writeText(fd, signalName(signal));
        writeText(fd, "\nBacktrace:\n");
        void* frames[128];
        const int count = ::backtrace(frames, 128);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // The handler was installed with SA_RESETHAND, so this ends the process as the signal would have.
    ::raise(signal);
}

// After a stack overflow the normal stack has no room left for a handler, so it runs on this
// memory instead. sigaltstack sets it for the calling thread only.
void installAlternateStack() {
    stack_t stack{};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    ::sigaltstack(&stack, nullptr);
}

}  // namespace

void CrashHandler::init(const std::string& fileName) {
    // Up to 4095 bytes fit together with the terminator. For an empty or longer name nothing
    // changes, and no handler is installed.
    if (fileName.empty() || fileName.size() >= sizeof(reportPath)) return;
    dumpFileName = fileName;
    std::memcpy(reportPath, fileName.c_str(), fileName.size() + 1);
    // The first backtrace loads the unwinder; do it now rather than inside the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    installAlternateStack();
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int signal : fatalSignals) ::sigaction(signal, &action, nullptr);
}

bool CrashHandler::dumpExists() { return !dumpFileName.empty() && fileExists(dumpFileName); }

std::string CrashHandler::readErrorFromDump() { return readFileToString(dumpFileName); }

void CrashHandler::removeDumpFile() { std::remove(dumpFileName.c_str()); }
