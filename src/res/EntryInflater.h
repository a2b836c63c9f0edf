#pragma once

#include <cstddef>
#include <memory>
#include <vector>

struct libdeflate_decompressor;

namespace res {

// Inflates compressed package entries (the uncompressed length as unsigned 32-bit
// little-endian, then one zlib stream) straight into a buffer. The stated length alone
// never decides the allocation: the buffer starts from a bound derived from the
// payload and grows only while the stream still has more to give, so a damaged entry
// costs memory in proportion to what it really inflates to.
class EntryInflater {
public:
    EntryInflater();
    ~EntryInflater();
    EntryInflater(const EntryInflater&) = delete;
    EntryInflater& operator=(const EntryInflater&) = delete;

    // Replaces the block with its content; false, with the block unchanged, when the
    // stream is damaged or inflates to any other length than the stated one.
    bool inflate(std::vector<char>& block);
    // Inflates size bytes at block into content, which is replaced only on success.
    bool inflate(const char* block, std::size_t size, std::vector<char>& content);

private:
    struct Release {
        void operator()(libdeflate_decompressor* decompressor) const;
    };
    std::unique_ptr<libdeflate_decompressor, Release> decompressor;
};

}  // namespace res
