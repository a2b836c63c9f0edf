#pragma once

#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/sinks/base_sink.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Logger.h"

namespace game::testing {

// One logged line as the capture saw it.
struct LogLine {
    std::string logger;
    Logger::Level level;
    std::string text;
};

// Collects the lines of some named loggers (all levels) while it lives.
class LogCapture {
public:
    explicit LogCapture(std::vector<std::string> names)
        : names(std::move(names)), sink(std::make_shared<Sink>()) {
        for (const std::string& name : this->names) {
            Logger logger(name);
            auto& spd = logger.getSpdLogger();
            levels.push_back(spd->level());
            spd->set_level(spdlog::level::trace);
            spd->sinks().push_back(sink);
        }
    }
    ~LogCapture() {
        for (std::size_t i = 0; i < names.size(); ++i) {
            Logger logger(names[i]);
            auto& spd = logger.getSpdLogger();
            auto& sinks = spd->sinks();
            sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
            spd->set_level(levels[i]);
        }
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const { return sink->lines(); }
    void clear() { sink->clear(); }

    std::size_t count(Logger::Level level, const std::string& text) const {
        const auto all = lines();
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const LogLine& line) {
            return line.level == level && line.text == text;
        }));
    }
    std::size_t countLevel(Logger::Level level) const {
        const auto all = lines();
        return static_cast<std::size_t>(
            std::count_if(all.begin(), all.end(), [&](const LogLine& line) { return line.level == level; }));
    }
    // Lines at the level whose text starts with the prefix.
    std::vector<std::string> startingWith(Logger::Level level, const std::string& prefix) const {
        std::vector<std::string> found;
        for (const LogLine& line : lines()) {
            if (line.level == level && line.text.rfind(prefix, 0) == 0) found.push_back(line.text);
        }
        return found;
    }

private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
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
        void sink_it_(const spdlog::details::log_msg& message) override {
            collected.push_back({std::string(message.logger_name.data(), message.logger_name.size()),
                                 static_cast<Logger::Level>(message.level),
                                 std::string(message.payload.data(), message.payload.size())});
        }
        void flush_() override {}

    private:
        std::vector<LogLine> collected;
    };

    std::vector<std::string> names;
    std::shared_ptr<Sink> sink;
    std::vector<spdlog::level::level_enum> levels;
};

// A temporary home for the whole test program: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME
// point into it (set before the per-user storage is first asked for), and each test
// works in a fresh working folder inside it.
class TestHome {
public:
    static TestHome& get() {
        static TestHome home;
        return home;
    }

    // Empties the home and the working folder and makes the working folder current.
    void reset() {
        std::filesystem::current_path(root);
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(work);
        std::filesystem::current_path(work);
    }

    std::string userFolder() const { return (home / ".config/Pulsevane").string(); }
    std::string userFile() const { return userFolder() + "/userconfig.json"; }
    std::string homeFolder() const { return home.string(); }
    std::string workFolder() const { return work.string(); }

    ~TestHome() {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(root, ignored);
    }

private:
    TestHome()
        : root(std::filesystem::temp_directory_path() / ("gm-game-" + std::to_string(::getpid()))),
          home(root / "home"),
          work(root / "work") {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        reset();
    }

    std::filesystem::path root;
    std::filesystem::path home;
    std::filesystem::path work;
};

inline void writeFile(const std::string& path, const std::string& content) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A test in a fresh temporary home and working folder.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override { TestHome::get().reset(); }
    TestHome& home() { return TestHome::get(); }
};

}  // namespace game::testing
