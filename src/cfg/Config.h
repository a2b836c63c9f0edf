#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cfg/Cache.h"
#include "cfg/ConfigSource.h"
#include "cfg/DataTypes.h"
#include "cfg/Value.h"

namespace cfg {

class Config;

namespace detail {
template <class K>
struct CacheGetter {
    static Cache<K>& get(const Config& config);
};
}  // namespace detail

// The typed configuration store: reads values of one source through typed keys,
// converts them and keeps the results in one cache per key kind. The store never
// observes its source; a cached key sees a change only after its entry is cleared.
class Config {
public:
    using MissingKeyFunction = std::function<Value(std::string)>;
    // Told the name and value of a number key whose value is not a number.
    using NotANumberFunction = std::function<void(const std::string&, const Value&)>;

    Config();
    virtual ~Config();

    // A null source makes the store use its own empty source again.
    void setConfigSource(std::shared_ptr<ConfigSource> source);
    // The source that was set, or null while the store uses its own.
    ConfigSource* getConfigSource() const;

    void setMissingKeyFunction(MissingKeyFunction function);
    MissingKeyFunction getMissingKeyFunction() const;
    // Runs when a cached number key is filled from a value whose text is not a number (the
    // value still converts as ever); by default nothing happens.
    void setNotANumberFunction(NotANumberFunction function);

    template <class Key>
    typename Key::DataType getCachedValue(const Key& key) const {
        using K = typename Key::Kind;
        const K& kindKey = key;
        auto& cache = detail::CacheGetter<K>::get(*this);
        auto& entry = cache.slot(kindKey.getID());
        if (entry.valid) return entry.value;
        return fillEntry<K>(kindKey);
    }

    // Reads the name from the source on every call; nothing is cached or registered.
    template <class K>
    typename K::DataType getTransientValue(const std::string& name) const {
        return K::Kind::fromText(readRaw(name).value);
    }

    void clearSingleCacheEntry(uint32_t id);
    // Drops every cached value of the four caches; the next read of any key asks the source.
    void clearAllCaches();
    // Caches the text as the key's string value (other kinds of the key are cleared) and
    // writes it to the source as a string value.
    void writeValue(const detail::StringKey& key, const std::string& text);
    // Forgets the name's cached values and writes the empty value to the source.
    void unset(const std::string& name);

private:
    template <class K>
    friend struct detail::CacheGetter;

    // The source's value, or the missing-key function's for an empty one.
    Value readRaw(const std::string& name) const;
    static bool isMalformedNumber(const Value& value);

    template <class K>
    typename K::DataType fillEntry(const K& key) const {
        const Value raw = readRaw(key.getKey());
        if constexpr (K::NUMERIC) {
            if (isMalformedNumber(raw) && notANumberFunction) notANumberFunction(key.getKey(), raw);
        }
        auto converted = K::fromText(raw.value);
        // Look the slot up again: the source or the missing-key function may have
        // read through this store and grown the cache.
        auto& entry = detail::CacheGetter<K>::get(*this).slot(key.getID());
        entry.value = converted;
        entry.valid = true;
        return converted;
    }

    bool sourceSet = false;
    std::shared_ptr<ConfigSource> source;
    MissingKeyFunction missingKeyFunction;
    NotANumberFunction notANumberFunction;
    mutable detail::Cache<detail::StringKey> stringCache;
    mutable detail::Cache<detail::BoolKey> boolCache;
    mutable detail::Cache<detail::IntKey> intCache;
    mutable detail::Cache<detail::FloatKey> floatCache;
};

namespace detail {
template <>
inline Cache<StringKey>& CacheGetter<StringKey>::get(const Config& config) {
    return config.stringCache;
}
template <>
inline Cache<BoolKey>& CacheGetter<BoolKey>::get(const Config& config) {
    return config.boolCache;
}
template <>
inline Cache<IntKey>& CacheGetter<IntKey>::get(const Config& config) {
    return config.intCache;
}
template <>
inline Cache<FloatKey>& CacheGetter<FloatKey>::get(const Config& config) {
    return config.floatCache;
}
}  // namespace detail

}  // namespace cfg
