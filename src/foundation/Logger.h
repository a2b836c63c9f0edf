#pragma once

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/sink.h>

#include <memory>
#include <string>
#include <utility>

// A named logger. Every named logger shares the two output channels of the root
// logger "Root": slot 0 the coloured console, slot 1 the log file (or a sink that
// discards everything when no file is set).
class Logger {
public:
    enum class Level : int { trace = 0, debug = 1, info = 2, warning = 3, error = 4, critical = 5, off = 6 };

    explicit Logger(const std::string& name);
    Logger(const std::string& name, Level level);
    virtual ~Logger();

    template <typename... Args>
    void log(Level level, fmt::format_string<Args...> format, Args&&... args) {
        logger->log(toSpdLevel(level), format, std::forward<Args>(args)...);
    }
    // A single argument is the message itself (no placeholders are expanded).
    template <typename T>
    void log(Level level, const T& message) {
        logger->log(toSpdLevel(level), message);
    }

    template <typename... Args>
    void trace(fmt::format_string<Args...> format, Args&&... args) {
        log(Level::trace, format, std::forward<Args>(args)...);
    }
    template <typename T>
    void trace(const T& message) {
        log(Level::trace, message);
    }

    template <typename... Args>
    void debug(fmt::format_string<Args...> format, Args&&... args) {
        log(Level::debug, format, std::forward<Args>(args)...);
    }
    template <typename T>
    void debug(const T& message) {
        log(Level::debug, message);
    }

    template <typename... Args>
    void info(fmt::format_string<Args...> format, Args&&... args) {
        log(Level::info, format, std::forward<Args>(args)...);
    }
    template <typename T>
    void info(const T& message) {
        log(Level::info, message);
    }

    template <typename... Args>
    void warn(fmt::format_string<Args...> format, Args&&... args) {
        log(Level::warning, format, std::forward<Args>(args)...);
    }
    template <typename T>
    void warn(const T& message) {
        log(Level::warning, message);
    }

    template <typename... Args>
    void error(fmt::format_string<Args...> format, Args&&... args) {
        log(Level::error, format, std::forward<Args>(args)...);
    }
    template <typename T>
    void error(const T& message) {
        log(Level::error, message);
    }

    template <typename... Args>
    void critical(fmt::format_string<Args...> format, Args&&... args) {
        log(Level::critical, format, std::forward<Args>(args)...);
    }
    template <typename T>
    void critical(const T& message) {
        log(Level::critical, message);
    }

    // The shared spdlog logger behind this object.
    const std::shared_ptr<spdlog::logger>& getSpdLogger() const { return logger; }

    static void setConsoleLoggingLevel(Level level);
    static void setFileLoggingLevel(Level level);
    static Level getConsoleLoggingLevel();
    static Level getFileLoggingLevel();
    static const char* getLevelName(Level level);

    static const std::string& getLogFileName();
    // Opens (truncating) the new log file and hands it to every registered logger.
    // Throws spdlog's exception when the file cannot be opened; nothing changes then.
    static void setLogFileName(const std::string& fileName);
    static void flush();

    static std::shared_ptr<spdlog::logger> getRootLogger();
    static spdlog::sink_ptr& consoleSink(const std::shared_ptr<spdlog::logger>& logger);
    static spdlog::sink_ptr& fileSink(const std::shared_ptr<spdlog::logger>& logger);

    static spdlog::level::level_enum toSpdLevel(Level level);

private:
    static std::shared_ptr<spdlog::logger> createRootLogger();
    static spdlog::sink_ptr createConsoleSink();
    static spdlog::sink_ptr createFileSink(const std::string& fileName);
    static std::unique_ptr<spdlog::formatter> createFormatter();

    std::shared_ptr<spdlog::logger> logger;

    static Level consoleLevel;
    static Level fileLevel;
    static std::string outputFileName;
};
