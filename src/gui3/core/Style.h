/*
 * Interns names as small integers and uses these as bit positions for sets of styles. Creating a
 * style registers its name or finds the existing index; a set stores just the bits, and its
 * iterator turns them back into named styles through the registry. The registry is shared by all
 * keys of one type and only grows, which is what lets a set keep an index without its name.
 */
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace gui3 {

// A name interned in the registry of its type T: the same name gives the same index for
// the whole run, indices counting from 0 in the order of first use.
template <typename T>
class StaticKey {
public:
    static constexpr std::uint32_t noIndex = 0xFFFFFFFF;

    // A key's index is also its position in keys, so entries must not be removed or reordered.
    // Both containers are filled together in intern.
    struct Registry {
        std::unordered_map<std::string, std::uint32_t> indices;
        std::vector<StaticKey> keys;
    };

    explicit StaticKey(const std::string& name) : index(intern(name)), name(name) {}

    std::uint32_t getIndex() const { return index; }
    const std::string& getName() const { return name; }

    // The registered key with that index, or an empty key with noIndex.
    static StaticKey byIndex(std::uint32_t index) {
        const auto& keys = registry().keys;
        return index < keys.size() ? keys[index] : StaticKey();
    }

private:
    // Makes an empty key without touching the registry, for lookups that fail and for intern to
    // fill in.
    StaticKey() = default;

    static Registry& registry() {
        // A local static is built on first use, so keys defined as globals in different source
        // files can register in any order.
        static Registry keyCache;
        return keyCache;
    }

    static std::uint32_t intern(const std::string& name) {
        Registry& cache = registry();
        const auto found = cache.indices.find(name);
        if (found != cache.indices.end()) return found->second;
        // The size before the insertion is the next free index: the first name gets 0, the second
        // 1.
        const auto index = static_cast<std::uint32_t>(cache.keys.size());
        cache.indices.emplace(name, index);
        StaticKey key;
        key.index = index;
        key.name = name;
        cache.keys.push_back(std::move(key));
        return index;
    }

    std::uint32_t index = noIndex;
    std::string name;
};

class Style : public StaticKey<Style> {
public:
    explicit Style(const std::string& name) : StaticKey(name) {}
    // Deliberately implicit, so that the plain key returned by byIndex converts to a Style.
    Style(const StaticKey<Style>& key) : StaticKey(key) {}
};

// A set of styles with indices below 64.
class CombinedStyle {
public:
    // Points at the set, which must outlive it, and holds its own copy of the current style. A
    // reference obtained from it therefore changes when the iterator advances.
    class ConstIterator {
    public:
        ConstIterator() = default;
        ConstIterator(const CombinedStyle* owner, std::uint32_t index) : owner(owner) { select(index); }

        void select(std::uint32_t index) { current = Style::byIndex(index); }
        const Style& operator*() const { return current; }
        const Style* operator->() const { return &current; }
        ConstIterator& operator++();
        ConstIterator operator++(int);
        bool operator==(const ConstIterator& other) const {
            // An exhausted iterator also loses its owner, which makes it equal to the default one
            // that end() returns.
            return owner == other.owner && current.getIndex() == other.current.getIndex();
        }

    private:
        const CombinedStyle* owner = nullptr;
        Style current = Style::byIndex(Style::noIndex);
    };

    CombinedStyle() = default;
    CombinedStyle(const Style& style) { add(style); }
    CombinedStyle(std::initializer_list<Style> styles);

    // Throws std::out_of_range for an index of 64 or more.
    void add(const Style& style) { bits.set(style.getIndex()); }
    void add(const CombinedStyle& other) { bits |= other.bits; }
    // Unlike add, accepts an index of 64 or more, noIndex included, and answers false.
    bool contains(std::uint32_t index) const { return index < bits.size() && bits.test(index); }

    ConstIterator begin() const;
    ConstIterator end() const { return {}; }

private:
    // Bit n stands for the style with registry index n.
    std::bitset<64> bits;
};

CombinedStyle operator+(const Style& a, const Style& b);
CombinedStyle operator+(const CombinedStyle& set, const Style& style);
CombinedStyle operator+(const Style& style, const CombinedStyle& set);
CombinedStyle operator+(const CombinedStyle& a, const CombinedStyle& b);
CombinedStyle& operator+=(CombinedStyle& set, const Style& style);
CombinedStyle& operator+=(CombinedStyle& set, const CombinedStyle& other);

}  // namespace gui3
