#pragma once

// Child processes for tests: a program started for end-to-end tests, or a test body run in a
// forked child under a resource limit.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct ChildSettings {
    // The program first, then its arguments.
    std::vector<std::string> arguments;
    // Empty: the test's own working folder.
    std::string workingFolder;
    // Receives standard output and standard error.
    std::string outputFile;
    // HOME and the XDG folders.
    std::string home;
    // Set, or removed when there is no value.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};

inline pid_t spawnChild(ChildSettings settings) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (!settings.workingFolder.empty() && ::chdir(settings.workingFolder.c_str()) != 0) ::_exit(127);
    if (std::freopen(settings.outputFile.c_str(), "w", stdout) == nullptr) ::_exit(127);
    ::dup2(::fileno(stdout), STDERR_FILENO);
    ::setenv("HOME", settings.home.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        ::setenv(name, settings.home.c_str(), 1);
    for (const auto& [name, value] : settings.environment) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    std::vector<char*> argv;
    for (std::string& argument : settings.arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Whether the text shows in what read() answers within the time, asked every 20 ms.
inline bool waitForText(const std::function<std::string()>& read, const std::string& text,
                        std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (read().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The exit code (128 + the signal for a killed child), or -1 when the child did not end in
// time; it is killed then.
inline int waitForChild(pid_t child, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

// Runs the body in a forked child whose files may not grow beyond the given size
// (a write past it fails with EFBIG, as on a full disk). Returns the body's result,
// or -1 when the child did not exit normally.
inline int runWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testsupport
