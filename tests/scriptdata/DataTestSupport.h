#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaTestHelpers.h"
#include "support/LogCapture.h"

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

using testsupport::LogCapture;

}  // namespace datatest
