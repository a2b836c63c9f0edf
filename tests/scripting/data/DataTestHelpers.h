#pragma once

#include <spdlog/sinks/sink.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaTestHelpers.h"

namespace datatest {

// The declarations of a C interface header as the scripts' FFI reads them: the text between
// the first "{" and the last "}", with every "QORC_API" removed.
std::string ffiDeclarations(const std::string& headerName);

// The text of the Error that action throws, or "<no error>".
std::string errorText(const std::function<void()>& action);

// A Lua state with the standard libraries, "ffi" loaded and the named headers declared.
class FFITest : public luatest::LuaTest {
protected:
    explicit FFITest(std::initializer_list<const char*> headerNames);
};

// Collects the messages of a named logger, every level, while it lives.
class LogCapture {
public:
    explicit LogCapture(const std::string& loggerName);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // The messages joined with "\n".
    std::string text() const;

private:
    std::string name;
    std::shared_ptr<spdlog::sinks::sink> sink;
    int previousLevel;
};

}  // namespace datatest
