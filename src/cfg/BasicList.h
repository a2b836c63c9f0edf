#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cfg/Config.h"

namespace cfg {

// The path of element index of the list at listPath: listPath + "[" + index + "]".
inline std::string elementPath(const std::string& listPath, size_t index) {
    return listPath + "[" + std::to_string(index) + "]";
}

// Brings a list's element keys to the array length read at lengthPath (a transient
// read): keeps those already made, makes the missing ones in ascending index order,
// drops those at or past the length. Returns the length.
template <class Key>
size_t syncListKeys(const Config& config, const std::string& listPath, const std::string& lengthPath,
                    std::vector<Key>& keys) {
    int64_t length = config.getTransientValue<detail::IntKey>(lengthPath);
    size_t count = length > 0 ? static_cast<size_t>(length) : 0;
    if (keys.size() > count) keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(count), keys.end());
    for (size_t index = keys.size(); index < count; ++index) keys.emplace_back(elementPath(listPath, index));
    return count;
}

template <class Key, bool Transient>
class BasicList;

// A list of records: one element key of type Key per array element, each read with
// the element key's onGet in index order. Reads are transient; the element keys made
// so far are kept between reads.
template <class Key>
class BasicList<Key, true> {
public:
    using ElementType = decltype(std::declval<const Key&>().onGet(std::declval<const Config&>()));

    explicit BasicList(std::string base) : base(std::move(base)), lengthPath(this->base + "[length]") {}

    std::vector<ElementType> onGet(const Config& config) const {
        syncListKeys(config, base, lengthPath, keys);
        std::vector<ElementType> values;
        values.reserve(keys.size());
        for (const auto& key : keys) values.push_back(key.onGet(config));
        return values;
    }

private:
    std::string base;
    std::string lengthPath;
    mutable std::vector<Key> keys;
};

}  // namespace cfg
