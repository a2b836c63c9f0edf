#pragma once

#include <string>
#include <vector>

// Compressed blocks: the uncompressed length (unsigned 32-bit little-endian) followed
// by one zlib stream. Each operation replaces its argument on success and returns true;
// on failure it returns false and leaves the argument unchanged.
namespace zu {

bool compress(std::string& data, int level);
bool compress(std::vector<char>& data, int level);
bool decompress(std::string& data);
bool decompress(std::vector<char>& data);

}  // namespace zu
