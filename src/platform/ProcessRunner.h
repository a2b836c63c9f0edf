#pragma once

#include <sys/types.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace platform {

struct ProcessResult {
    bool started = false;  // false when the program could not be found or started
    int exitCode = -1;     // -1 when it ended by a signal
    std::string output;    // standard output, when captured
};

// Runs a program with an argument vector (never through a shell) and waits for it.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // arguments[0] is the program, looked up in PATH.
    virtual ProcessResult run(const std::vector<std::string>& arguments, bool captureOutput) = 0;
    // Asks every program still running from this runner to end.
    virtual void cancelAll() = 0;
};

class SpawnProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const std::vector<std::string>& arguments, bool captureOutput) override;
    void cancelAll() override;

private:
    std::mutex mutex;
    std::set<pid_t> running;
};

// Test stand-in: records every call and answers from a table keyed by program name.
class FakeProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const std::vector<std::string>& arguments, bool captureOutput) override {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(arguments);
        for (const auto& [program, result] : answers)
            if (!arguments.empty() && arguments[0] == program) return result;
        return {};
    }
    void cancelAll() override {}

    void answer(const std::string& program, ProcessResult result) {
        answers.emplace_back(program, std::move(result));
    }

    std::vector<std::vector<std::string>> calls;

private:
    std::mutex mutex;
    std::vector<std::pair<std::string, ProcessResult>> answers;
};

}  // namespace platform
