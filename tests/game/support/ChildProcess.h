#pragma once

// Starts a program as a child process for end-to-end tests and waits for its end.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace gametest {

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

}  // namespace gametest
