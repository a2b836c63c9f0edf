/*
 * Gives data tests a Lua state with C declarations loaded from the source headers, and a way to
 * read what a logger wrote. The headers are cut down to plain declarations and handed to the FFI
 * when the fixture is constructed. Log capture hooks a collecting sink into the named logger on
 * construction and undoes that on destruction, so its lifetime decides which messages are seen.
 */
#include "DataTestHelpers.h"

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

#include "foundation/Error.h"
#include "foundation/Logger.h"

namespace datatest {

std::string ffiDeclarations(const std::string& headerName) {
    std::ifstream in(std::string(GM_SOURCE_DIR) + "/scripting/data/" + headerName);
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    // For "a{b}c" open is 1 and close is 3, so the body is the one character "b".
    const std::size_t open = text.find('{'), close = text.rfind('}');
    // Also covers "{}" and a closing brace before the opening one. The empty result, like that of
    // an unreadable file, fails the check in FFITest.
    if (open == std::string::npos || close == std::string::npos || close <= open + 1) return {};
    std::string body = text.substr(open + 1, close - open - 1);
    const std::string macro = "QORC_API";
    // The search resumes at the same index, since erasing moves the following text there.
    for (std::size_t at = body.find(macro); at != std::string::npos; at = body.find(macro, at))
        body.erase(at, macro.size());
    return body;
}

std::string errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.getErrorText();
    }
    return "<no error>";
}

FFITest::FFITest(std::initializer_list<const char*> headerNames) {
    luatest::run(L, "ffi = require('ffi')");
    for (const char* name : headerNames) {
        const std::string declarations = ffiDeclarations(name);
        EXPECT_FALSE(declarations.empty()) << name;
        // Passed as a chunk argument, so the declarations need no Lua quoting.
        luatest::run(L, "ffi.cdef(...)", declarations);
    }
}

namespace {

class CollectingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines() {
        // base_sink holds this same mutex while it calls sink_it_, so the copy cannot overlap a
        // write.
        std::lock_guard<std::mutex> lock(mutex_);
        return collected;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        // The payload is a view without a terminator, so it is copied by length.
        collected.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override {}

private:
    std::vector<std::string> collected;
};

}  // namespace

LogCapture::LogCapture(const std::string& loggerName)
    : name(loggerName), sink(std::make_shared<CollectingSink>()) {
    Logger logger(name);
    const auto& spd = logger.getSpdLogger();
    // Must be read before the level is lowered to trace, as the destructor restores it.
    previousLevel = static_cast<int>(spd->level());
    spd->set_level(spdlog::level::trace);
    spd->sinks().push_back(sink);
}

LogCapture::~LogCapture() {
    Logger logger(name);
    const auto& spd = logger.getSpdLogger();
    auto& sinks = spd->sinks();
    // Removes by pointer identity, so the logger's other sinks stay.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    spd->set_level(static_cast<spdlog::level::level_enum>(previousLevel));
}

// The cast holds because the constructor creates no other kind of sink.
std::vector<std::string> LogCapture::lines() const { return static_cast<CollectingSink&>(*sink).lines(); }

std::string LogCapture::text() const {
    std::string joined;
    for (const std::string& line : lines()) joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

}  // namespace datatest
