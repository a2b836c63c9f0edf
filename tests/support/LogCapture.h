#pragma once

#include <spdlog/sinks/sink.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Logger.h"

namespace testsupport {

// One logged line as the capture saw it.
struct LogLine {
    std::string logger;
    Logger::Level level;
    std::string text;
};

// Collects what some named loggers write while it lives. By default every level is
// collected (each logger is lowered to trace and restored afterwards); LoggersLevel keeps
// each logger's own level. Make it before the objects that log and let it go after their
// threads have ended.
class LogCapture {
public:
    enum Levels { EveryLevel, LoggersLevel };

    explicit LogCapture(std::vector<std::string> loggerNames, Levels levels = EveryLevel);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // The texts of the lines, in order.
    std::vector<std::string> texts() const;
    // The texts joined with "\n".
    std::string text() const;
    // Whether a line's text is exactly the given one.
    bool contains(const std::string& text) const;
    std::size_t count(Logger::Level level, const std::string& text) const;
    std::size_t countLevel(Logger::Level level) const;
    // Texts at the level that start with the prefix.
    std::vector<std::string> startingWith(Logger::Level level, const std::string& prefix) const;
    // The lines since the last take, each as "level|text\n" (level as spdlog names it).
    std::string take();
    void clear();

private:
    class Sink;

    std::vector<std::string> names;
    std::shared_ptr<Sink> sink;
    std::vector<int> previousLevels;
    std::size_t taken = 0;
};

}  // namespace testsupport
