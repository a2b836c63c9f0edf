/*
 * Gives each name one spdlog logger, cloned from a root logger that is created on first use. Every
 * clone shares the root's two sinks, console and file, so a level set on the root's sink acts on
 * all of them. A new log file is a new sink and must be swapped into each registered logger.
 */
#include "foundation/Logger.h"

#include <spdlog/details/registry.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/ansicolor_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <mutex>

Logger::Level Logger::consoleLevel = Logger::Level::info;
Logger::Level Logger::fileLevel = Logger::Level::info;
std::string Logger::outputFileName;

namespace {

// The slots must match the order of the sink list in createRootLogger().
constexpr std::size_t consoleSlot = 0;
constexpr std::size_t fileSlot = 1;
constexpr const char* rootName = "Root";

// Makes the look-up and the registration of a new name one step, so that two
// threads creating the same new logger end up sharing it.
std::mutex& creationMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

Logger::Logger(const std::string& name) : Logger(name, Level::debug) {}

Logger::Logger(const std::string& name, Level level) {
    // Must come before the lock: creating the root takes the same non-recursive mutex, and the
    // reverse order would deadlock.
    std::shared_ptr<spdlog::logger> root = getRootLogger();
    std::lock_guard lock(creationMutex());
    logger = spdlog::get(name);
    // A logger that already exists keeps its own level; the level argument is then ignored.
    if (logger) return;
    logger = root->clone(name);
    logger->set_level(toSpdLevel(level));
    spdlog::register_logger(logger);
}

Logger::~Logger() = default;

spdlog::level::level_enum Logger::toSpdLevel(Level level) {
    int value = static_cast<int>(level);
    // Values out of range fall back to info, which also keeps the index in getLevelName() inside
    // its table.
    if (value < 0 || value > static_cast<int>(Level::off)) value = static_cast<int>(Level::info);
    return static_cast<spdlog::level::level_enum>(value);
}

void Logger::setConsoleLoggingLevel(Level level) {
    if (level == consoleLevel) return;
    consoleLevel = level;
    consoleSink(getRootLogger())->set_level(toSpdLevel(level));
}

void Logger::setFileLoggingLevel(Level level) {
    if (level == fileLevel) return;
    fileLevel = level;
    fileSink(getRootLogger())->set_level(toSpdLevel(level));
}

Logger::Level Logger::getConsoleLoggingLevel() { return consoleLevel; }
Logger::Level Logger::getFileLoggingLevel() { return fileLevel; }

const char* Logger::getLevelName(Level level) {
    static const char* const names[] = {"trace", "debug", "info", "warning", "error", "critical", "off"};
    return names[static_cast<int>(toSpdLevel(level))];
}

const std::string& Logger::getLogFileName() { return outputFileName; }

void Logger::setLogFileName(const std::string& fileName) {
    if (fileName == outputFileName) return;
    // Makes sure the root is registered, so that the loop below reaches it too.
    getRootLogger();
    // The name is stored only once the file is open, so a failed attempt can be retried.
    spdlog::sink_ptr sink = createFileSink(fileName);
    outputFileName = fileName;
    spdlog::apply_all([&sink](const std::shared_ptr<spdlog::logger>& each) {
        // Loggers registered elsewhere with fewer than two sinks, such as spdlog's default one,
        // have no file slot and are skipped.
        if (each->sinks().size() > fileSlot) fileSink(each) = sink;
    });
}

void Logger::flush() { fileSink(getRootLogger())->flush(); }

std::shared_ptr<spdlog::logger> Logger::getRootLogger() {
    static const std::shared_ptr<spdlog::logger> root = createRootLogger();
    return root;
}

spdlog::sink_ptr& Logger::consoleSink(const std::shared_ptr<spdlog::logger>& logger) {
    return logger->sinks().at(consoleSlot);
}

spdlog::sink_ptr& Logger::fileSink(const std::shared_ptr<spdlog::logger>& logger) {
    return logger->sinks().at(fileSlot);
}

std::shared_ptr<spdlog::logger> Logger::createRootLogger() {
    std::lock_guard lock(creationMutex());
    // Registering a name twice makes spdlog throw, so an existing root is reused.
    if (std::shared_ptr<spdlog::logger> existing = spdlog::get(rootName)) return existing;
    spdlog::sinks_init_list sinks{createConsoleSink(), createFileSink(outputFileName)};
    auto root = std::make_shared<spdlog::logger>(rootName, sinks);
    // Sets the format on every sink of the root, which is how the console sink gets it.
    root->set_formatter(createFormatter());
    spdlog::register_logger(root);
    return root;
}

spdlog::sink_ptr Logger::createConsoleSink() {
    auto sink = std::make_shared<spdlog::sinks::ansicolor_stdout_sink_mt>();
    sink->set_level(toSpdLevel(consoleLevel));
    return sink;
}

spdlog::sink_ptr Logger::createFileSink(const std::string& fileName) {
    spdlog::sink_ptr sink;
    // Without a file name a null sink fills the slot, so fileSink() still finds an entry. With a
    // name, true empties an existing file.
    if (fileName.empty())
        sink = std::make_shared<spdlog::sinks::null_sink_mt>();
    else
        sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(fileName, true);
    sink->set_formatter(createFormatter());
    sink->set_level(toSpdLevel(fileLevel));
    return sink;
}

std::unique_ptr<spdlog::formatter> Logger::createFormatter() {
    // "%+" is spdlog's standard full layout; only the line end differs, CR LF on every platform.
    return std::make_unique<spdlog::pattern_formatter>("%+", spdlog::pattern_time_type::local, "\r\n");
}
