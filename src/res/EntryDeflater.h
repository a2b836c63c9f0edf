#pragma once

#include <memory>
#include <vector>

namespace res {

// Compresses package entries into the stored form the reader inflates: the 4-byte
// uncompressed length, then one zlib stream, byte for byte what compress2 writes at the same
// level. One deflate state serves entry after entry, so small entries do not each pay for
// setting up and tearing down its tables.
class EntryDeflater {
public:
    explicit EntryDeflater(int level);
    ~EntryDeflater();
    EntryDeflater(const EntryDeflater&) = delete;
    EntryDeflater& operator=(const EntryDeflater&) = delete;

    // Replaces the bytes with their stored form; false (bytes unchanged) when that fails.
    bool deflate(std::vector<char>& bytes);

private:
    struct State;

    int level;
    std::unique_ptr<State> state;
    std::vector<char> output;
};

}  // namespace res
