#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/DataStream.h"

// Variable-length integers on a DataStream: seven bits to a byte, least significant
// group first, bit 7 set while more bytes follow. Signed values are zig-zag mapped
// first so that small negative numbers stay short.
namespace nt {

namespace priv {

extern uint32_t maxVIntLength;

uint64_t mapSigned(int64_t value);
int64_t unmapSigned(uint64_t value);
uint32_t getVLength(uint64_t value);
uint8_t nextVByte(uint64_t& value);
bool attachVByte(uint64_t& value, uint8_t byte, uint32_t index);
void appendVInt(DataStream& stream, uint64_t value);
uint64_t extractVInt(DataStream& stream);

template <typename T>
concept VIntType = std::is_same_v<T, long long> || std::is_same_v<T, unsigned long long> ||
    std::is_same_v<T, int> || std::is_same_v<T, unsigned int>;

template <VIntType T>
uint64_t toWire(T value) {
    if constexpr (std::is_signed_v<T>)
        return mapSigned(static_cast<int64_t>(value));
    else
        return static_cast<uint64_t>(value);
}

template <VIntType T>
T fromWire(uint64_t value) {
    if constexpr (std::is_signed_v<T>)
        return static_cast<T>(unmapSigned(value));
    else
        return static_cast<T>(value);
}

}  // namespace priv

// Refers to a variable, for reading into it and for writing it.
template <priv::VIntType T>
struct VIntWrapper {
    explicit VIntWrapper(T& value) : value(value) {}
    T& value;
};

// Refers to a constant value, for writing only.
template <priv::VIntType T>
struct CVIntWrapper {
    explicit CVIntWrapper(const T& value) : value(value) {}
    const T& value;
};

template <priv::VIntType T>
DataStream& operator<<(DataStream& stream, CVIntWrapper<T> wrapper) {
    priv::appendVInt(stream, priv::toWire(wrapper.value));
    return stream;
}

template <priv::VIntType T>
DataStream& operator<<(DataStream& stream, VIntWrapper<T> wrapper) {
    priv::appendVInt(stream, priv::toWire(wrapper.value));
    return stream;
}

template <priv::VIntType T>
DataStream& operator>>(DataStream& stream, VIntWrapper<T> wrapper) {
    wrapper.value = priv::fromWire<T>(priv::extractVInt(stream));
    return stream;
}

}  // namespace nt
