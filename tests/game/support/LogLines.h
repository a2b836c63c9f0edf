#pragma once

#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>

#include "foundation/Logger.h"

namespace gametest {

// Collects the lines of one named logger while alive, one "level|text" entry per line.
class LogLines {
public:
    explicit LogLines(const std::string& name) : logger(Logger(name).getSpdLogger()) {
        sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
        sink->set_pattern("%l|%v");
        logger->sinks().push_back(sink);
    }
    ~LogLines() { logger->sinks().pop_back(); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // The lines written since the last call.
    std::string take() {
        std::string text = out.str();
        out.str("");
        return text;
    }

private:
    std::ostringstream out;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink;
    std::shared_ptr<spdlog::logger> logger;
};

}  // namespace gametest
