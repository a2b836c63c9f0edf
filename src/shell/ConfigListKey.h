#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cfg/BasicList.h"
#include "cfg/Config.h"

namespace qor {

// A configuration list read through registered keys: an integer key for the list's
// length (name + "[length]") and one element key per index, made on demand. Element
// is built from the element's path (name + "[" + i + "]").
template <class Element>
class ConfigListKey {
public:
    explicit ConfigListKey(std::string name) : name(name), lengthKey(name + "[length]") {}

    // Brings the element keys to the list's current length (its low 32 bits, unsigned):
    // missing keys are made in ascending index order, surplus ones are dropped.
    const std::vector<Element>& sync(const cfg::Config& config) {
        const auto length = static_cast<std::uint32_t>(config.getCachedValue(lengthKey));
        if (elements.size() > length) elements.erase(elements.begin() + length, elements.end());
        for (std::size_t index = elements.size(); index < length; ++index) {
            elements.emplace_back(cfg::elementPath(name, index));
        }
        return elements;
    }

private:
    std::string name;
    cfg::PrimitiveType<cfg::detail::IntKey, false> lengthKey;
    std::vector<Element> elements;
};

}  // namespace qor
