#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace cfg::detail {

// A registered configuration key: a process-wide ID, handed out in first-use order,
// and the key name. The registry only grows.
class CacheKey {
public:
    static constexpr uint32_t INVALID_ID = 0xFFFFFFFF;

    explicit CacheKey(std::string name);

    uint32_t getID() const { return id; }
    const std::string& getKey() const { return key; }

    // The name's ID, registering the name under the next ID when it is new.
    static uint32_t addKey(std::string name);
    // The name's ID, or INVALID_ID when it was never registered.
    static uint32_t lookUpKey(const std::string& name);
    // The name of an ID, or an empty text for an ID that was never handed out.
    static const std::string& lookUpID(uint32_t id);

    static std::unordered_map<std::string, uint32_t>& getKeyMap();
    static std::vector<std::string>& getKeyList();

private:
    uint32_t id;
    std::string key;
};

class KeyBase : public CacheKey {
public:
    using CacheKey::CacheKey;
};

}  // namespace cfg::detail
