/*
 * Cuts the declarations out of a C interface header and feeds them to ffi.cdef in the Lua state of
 * an FFI test. It also turns a thrown Error into its text for comparison.
 */
#include "DataTestSupport.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "foundation/Error.h"

namespace datatest {

std::string ffiDeclarations(const std::string& headerName) {
    std::ifstream in(std::string(GM_SOURCE_DIR) + "/scriptdata/" + headerName);
    std::stringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    const std::size_t open = text.find('{'), close = text.rfind('}');
    // A header that can't be read ends here too, as empty text, which the constructor below
    // reports.
    if (open == std::string::npos || close == std::string::npos || close <= open + 1) return {};
    std::string body = text.substr(open + 1, close - open - 1);
    const std::string macro = "QORC_API";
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
        // Passed as an argument, the text needs no quoting inside the Lua code.
        luatest::run(L, "ffi.cdef(...)", declarations);
    }
}

}  // namespace datatest
