/*
 * Gives each distinct key name a numeric ID shared by the whole process. A map leads from name to
 * ID and a list from ID to name; addKey grows both together, so an ID is the name's index in the
 * list.
 */
#include "cfg/CacheKey.h"

namespace cfg::detail {

// id is declared before key, so the name is registered before it is moved away.
CacheKey::CacheKey(std::string name) : id(addKey(name)), key(std::move(name)) {}

std::unordered_map<std::string, uint32_t>& CacheKey::getKeyMap() {
    // Built on the first call, so key objects with static storage in other files can register
    // during start-up.
    static std::unordered_map<std::string, uint32_t> keyMap;
    return keyMap;
}

std::vector<std::string>& CacheKey::getKeyList() {
    static std::vector<std::string> keyList;
    return keyList;
}

uint32_t CacheKey::addKey(std::string name) {
    auto& keyMap = getKeyMap();
    auto found = keyMap.find(name);
    if (found != keyMap.end()) return found->second;
    auto& keyList = getKeyList();
    auto id = static_cast<uint32_t>(keyList.size());
    keyList.push_back(name);
    keyMap.emplace(std::move(name), id);
    return id;
}

uint32_t CacheKey::lookUpKey(const std::string& name) {
    const auto& keyMap = getKeyMap();
    auto found = keyMap.find(name);
    return found == keyMap.end() ? INVALID_ID : found->second;
}

const std::string& CacheKey::lookUpID(uint32_t id) {
    static const std::string invalidKey;
    const auto& keyList = getKeyList();
    return id < keyList.size() ? keyList[id] : invalidKey;
}

}  // namespace cfg::detail
