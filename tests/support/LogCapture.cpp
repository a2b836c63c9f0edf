/*
 * Hangs one in-memory sink on all the named loggers and answers queries about what they wrote.
 * Lines reach a single vector through sink_it_, and each query works on a copy taken under the
 * sink's mutex, so it may run while other threads log. The destructor takes the sink off again and
 * restores the levels.
 */
#include "support/LogCapture.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <mutex>

namespace testsupport {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return collected;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        collected.clear();
    }

protected:
    // base_sink holds mutex_ during this call, so locking it here would deadlock. The message only
    // views its name and payload, hence the string copies.
    void sink_it_(const spdlog::details::log_msg& message) override {
        collected.push_back({std::string(message.logger_name.data(), message.logger_name.size()),
                             static_cast<Logger::Level>(message.level),
                             std::string(message.payload.data(), message.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<LogLine> collected;
};

LogCapture::LogCapture(std::vector<std::string> loggerNames, Levels levels)
    : names(std::move(loggerNames)), sink(std::make_shared<Sink>()) {
    for (const std::string& name : names) {
        Logger logger(name);
        const auto& spd = logger.getSpdLogger();
        // Saved for either setting and in the order of names, because the destructor pairs the two
        // lists by index.
        previousLevels.push_back(static_cast<int>(spd->level()));
        if (levels == EveryLevel) spd->set_level(spdlog::level::trace);
        spd->sinks().push_back(sink);
    }
}

LogCapture::~LogCapture() {
    for (std::size_t i = 0; i < names.size(); ++i) {
        Logger logger(names[i]);
        const auto& spd = logger.getSpdLogger();
        auto& sinks = spd->sinks();
        // Compares pointers, so the logger's other sinks stay.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
        spd->set_level(static_cast<spdlog::level::level_enum>(previousLevels[i]));
    }
}

std::vector<LogLine> LogCapture::lines() const { return sink->lines(); }

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> found;
    for (LogLine& line : lines()) found.push_back(std::move(line.text));
    return found;
}

std::string LogCapture::text() const {
    std::string joined;
    for (const std::string& line : texts()) joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

bool LogCapture::contains(const std::string& text) const {
    const auto all = texts();
    return std::find(all.begin(), all.end(), text) != all.end();
}

std::size_t LogCapture::count(Logger::Level level, const std::string& text) const {
    const auto all = lines();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const LogLine& line) {
        return line.level == level && line.text == text;
    }));
}

std::size_t LogCapture::countLevel(Logger::Level level) const {
    const auto all = lines();
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [&](const LogLine& line) { return line.level == level; }));
}

std::vector<std::string> LogCapture::startingWith(Logger::Level level, const std::string& prefix) const {
    std::vector<std::string> found;
    for (const LogLine& line : lines()) {
        // rfind from position 0 can match only at the start; an empty prefix accepts every line of
        // the level.
        if (line.level == level && line.text.rfind(prefix, 0) == 0) found.push_back(line.text);
    }
    return found;
}

std::string LogCapture::take() {
    const auto all = lines();
    std::string text;
    // With 3 lines already taken and 5 collected, this returns those at index 3 and 4, then sets
    // taken to 5.
    for (std::size_t i = taken; i < all.size(); ++i) {
        const auto name = spdlog::level::to_string_view(static_cast<spdlog::level::level_enum>(all[i].level));
        text += std::string(name.data(), name.size()) + "|" + all[i].text + "\n";
    }
    taken = all.size();
    return text;
}

void LogCapture::clear() {
    sink->clear();
    // Indexes start over with the emptied vector; a leftover 5 would make take() skip the next
    // five lines.
    taken = 0;
}

}  // namespace testsupport
