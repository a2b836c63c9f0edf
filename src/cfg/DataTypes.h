#pragma once

#include <cstdint>
#include <string>

#include "cfg/CacheKey.h"

namespace cfg {
namespace detail {

// The four key kinds. Each names its value type and how a value's text converts to it;
// the conversions never fail (bad digits read as what the C conversions take, 0 otherwise).
// NUMERIC marks the kinds whose text should be a number.
class StringKey : public KeyBase {
public:
    using Kind = StringKey;
    using DataType = std::string;
    static constexpr bool NUMERIC = false;
    using KeyBase::KeyBase;
    static DataType fromText(const std::string& text) { return text; }
};

class BoolKey : public KeyBase {
public:
    using Kind = BoolKey;
    using DataType = bool;
    static constexpr bool NUMERIC = false;
    using KeyBase::KeyBase;
    static DataType fromText(const std::string& text);
};

class IntKey : public KeyBase {
public:
    using Kind = IntKey;
    using DataType = int64_t;
    static constexpr bool NUMERIC = true;
    using KeyBase::KeyBase;
    static DataType fromText(const std::string& text);
};

class FloatKey : public KeyBase {
public:
    using Kind = FloatKey;
    using DataType = double;
    static constexpr bool NUMERIC = true;
    using KeyBase::KeyBase;
    static DataType fromText(const std::string& text);
};

// Whether the whole text reads as a number ("30", "-2.5", "1e3").
bool isNumberText(const std::string& text);

}  // namespace detail

// The key object that code declares. Registered (transient false): a key of kind K with
// its ID. Transient: the name only, read through Config::getTransientValue.
template <class K, bool Transient>
class PrimitiveType;

template <class K>
class PrimitiveType<K, false> : public K {
public:
    explicit PrimitiveType(std::string name) : K(std::move(name)) {}
};

template <class K>
class PrimitiveType<K, true> {
public:
    using Kind = K;
    using DataType = typename K::DataType;

    explicit PrimitiveType(std::string name) : key(std::move(name)) {}
    const std::string& getKey() const { return key; }

private:
    std::string key;
};

}  // namespace cfg
