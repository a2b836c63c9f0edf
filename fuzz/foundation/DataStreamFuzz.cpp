// Reads every kind of record from arbitrary bytes. The first byte picks the index
// size and the order of reads; nothing may crash or allocate beyond the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/DataStream.h"
#include "foundation/NetTypes.h"

namespace {

// Reads one value of the type chosen by kind modulo 12; remainder 11 falls to the default case.
void readOneRecord(DataStream& stream, uint8_t kind) {
    switch (kind % 12) {
        case 0: {
            bool v = false;
            stream >> v;
            break;
        }
        case 1: {
            signed char v;
            stream >> v;
            break;
        }
        case 2: {
            unsigned short v;
            stream >> v;
            break;
        }
        case 3: {
            int v;
            stream >> v;
            break;
        }
        case 4: {
            float v;
            stream >> v;
            break;
        }
        case 5: {
            unsigned long long v;
            stream >> v;
            break;
        }
        case 6: {
            double v;
            stream >> v;
            break;
        }
        case 7: {
            std::string v;
            stream >> v;
            // A string longer than the whole stream would mean that a length prefix was believed
            // without the data to back it.
            if (v.size() > stream.getDataSize()) __builtin_trap();
            break;
        }
        case 8: {
            // Starts with three elements, so old contents left in place on a very short stream
            // also trip the size check.
            std::vector<char> v(3);
            stream >> v;
            if (v.size() > stream.getDataSize()) __builtin_trap();
            break;
        }
        case 9: {
            long long v;
            stream >> nt::VIntWrapper<long long>(v);
            break;
        }
        case 10: {
            unsigned int v;
            stream >> nt::VIntWrapper<unsigned int>(v);
            break;
        }
        default:
            stream.extractIndexType();
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const uint8_t indexSizes[] = {1, 2, 4};
    DataStream stream;
    stream.openMemory(data + 1, size - 1);
    // The first byte does double duty: 7 selects index size 2 here and also seeds the kind below.
    stream.setIndexSize(indexSizes[data[0] % 3]);
    uint8_t kind = data[0];
    // The cap bounds the run even when the input holds many tiny records.
    for (int records = 0; stream.hasMoreData() && records < 4096; ++records) {
        unsigned char selector = 0;
        stream >> selector;
        // Chains each selector with the previous kind, modulo 256. After a first byte of 7,
        // selector 5 gives 222, and 222 % 12 = 6 reads a double.
        kind = static_cast<uint8_t>(kind * 31 + selector);
        readOneRecord(stream, kind);
    }
    return 0;
}
