/*
 * Starts programs with posix_spawnp, optionally collects their standard output through a pipe, and
 * waits for them to end. run blocks its caller, while cancelAll may be called from another thread;
 * the mutex guards the set of process ids they share. An id leaves that set before the process is
 * reaped, so cancelAll cannot signal an id that the system has given to another process.
 */
#include "platform/ProcessRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/UniqueFd.h"

extern char** environ;

namespace platform {

namespace {

// Owns a posix_spawn_file_actions_t.
class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions; }

private:
    posix_spawn_file_actions_t actions;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return text;
        }
    }
}

// Waits for the end without reaping, so the id cannot be reused while cancelAll may see it.
void awaitExit(pid_t pid) {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
}

// An end by a signal and a failed wait both give -1.
int reap(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProcessResult SpawnProcessRunner::run(const std::vector<std::string>& arguments, bool captureOutput) {
    ProcessResult result;
    if (arguments.empty()) return result;
    int fds[2] = {-1, -1};
    // Close-on-exec keeps the pipe ends out of other programs started meanwhile; the copy that
    // dup2 makes for standard output does not inherit the flag.
    if (captureOutput && pipe2(fds, O_CLOEXEC) != 0) return result;
    UniqueFd readEnd(fds[0]), writeEnd(fds[1]);

    FileActions actions;
    if (captureOutput) {
        posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // The program (and whatever it starts, such as a browser) gets none of our other
    // descriptors: sockets and files opened without close-on-exec would outlive us there.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    std::vector<char*> argv;
    // The pointers refer to the caller's strings, which outlive the spawn.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    {
        // Held over both start and insert, so cancelAll cannot run between them and miss the new
        // process.
        std::lock_guard<std::mutex> lock(mutex);
        if (posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), environ) != 0) return result;
        running.insert(pid);
    }
    result.started = true;
    // While this copy of the write end is open, readAll would never see the end of the output.
    writeEnd.reset();
    // Read before waiting: a program that fills the pipe blocks until someone reads, and would not
    // end.
    if (captureOutput) result.output = readAll(readEnd.get());
    awaitExit(pid);
    std::lock_guard<std::mutex> lock(mutex);
    running.erase(pid);
    result.exitCode = reap(pid);
    return result;
}

void SpawnProcessRunner::cancelAll() {
    std::lock_guard<std::mutex> lock(mutex);
    for (pid_t pid : running) kill(pid, SIGTERM);
}

}  // namespace platform
