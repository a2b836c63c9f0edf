// Decompresses arbitrary bytes as a compressed block; a failed block must stay unchanged
// and a decoded one must re-compress and decode to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Zlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string block = input;
    if (!zu::decompress(block)) {
        if (block != input) __builtin_trap();
        return 0;
    }
    std::string again = block;
    if (!zu::compress(again, 6) || !zu::decompress(again) || again != block) __builtin_trap();
    return 0;
}
