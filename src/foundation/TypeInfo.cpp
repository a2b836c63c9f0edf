/*
 * Turns compiler type names into readable ones through the C++ ABI's demangler.
 */
#include "foundation/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string cxaDemangle(std::string mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled) return mangled;
    return std::string(demangled.get());
}
