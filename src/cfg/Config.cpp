/*
 * Holds the source and the callbacks behind the typed caches. An uncached read comes through
 * readRaw, which asks the source first and the missing-key function second. Writes drop the cached
 * values of the key before they reach the source. A null source is replaced by a NullConfig, so
 * the other methods use source without a check.
 */
#include "cfg/Config.h"

#include "cfg/NullConfig.h"

namespace cfg {

Config::Config()
    : source(std::make_shared<NullConfig>()), missingKeyFunction([](std::string) { return Value{}; }) {}

Config::~Config() = default;

// Cached values from the previous source stay in use until they are cleared.
void Config::setConfigSource(std::shared_ptr<ConfigSource> newSource) {
    sourceSet = newSource != nullptr;
    source = sourceSet ? std::move(newSource) : std::make_shared<NullConfig>();
}

ConfigSource* Config::getConfigSource() const { return sourceSet ? source.get() : nullptr; }

void Config::setMissingKeyFunction(MissingKeyFunction function) { missingKeyFunction = std::move(function); }

Config::MissingKeyFunction Config::getMissingKeyFunction() const { return missingKeyFunction; }

void Config::setNotANumberFunction(NotANumberFunction function) { notANumberFunction = std::move(function); }

// An absent value is the missing-key function's business; a blank one has no text to judge.
bool Config::isMalformedNumber(const Value& value) {
    return value.type != Value::Empty && value.type != Value::Blank && !detail::isNumberText(value.value);
}

Value Config::readRaw(const std::string& name) const {
    Value value = source->readValue(name);
    if (value.isEmpty()) value = missingKeyFunction(name);
    return value;
}

void Config::clearSingleCacheEntry(uint32_t id) {
    // unset passes INVALID_ID for a name that was never registered; a dense cache would grow to
    // 4294967296 entries for it.
    if (id == detail::CacheKey::INVALID_ID) return;
    stringCache.clear(id);
    boolCache.clear(id);
    intCache.clear(id);
    floatCache.clear(id);
}

void Config::clearAllCaches() {
    stringCache.clearAll();
    boolCache.clearAll();
    intCache.clearAll();
    floatCache.clearAll();
}

void Config::writeValue(const detail::StringKey& key, const std::string& text) {
    // Without this, a bool, int or float read would still return the conversion of the old text.
    clearSingleCacheEntry(key.getID());
    auto& entry = stringCache.slot(key.getID());
    entry.value = text;
    entry.valid = true;
    source->writeValue(key.getKey(), Value{Value::String, text});
}

void Config::unset(const std::string& name) {
    clearSingleCacheEntry(detail::CacheKey::lookUpKey(name));
    source->writeValue(name, Value{});
}

}  // namespace cfg
