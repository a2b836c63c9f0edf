/*
 * Keeps alive the bytes that the base stream only points into.
 */
#include "foundation/OwningInputStream.h"

OwningMemoryStream::OwningMemoryStream(std::vector<char> bytes) : data(std::move(bytes)) {
    open(data.data(), data.size());
}

OwningMemoryStream::~OwningMemoryStream() = default;
