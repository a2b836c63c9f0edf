// Attribute names made to defeat a hashed look-up: the 32-bit FNV-1a hashes of all of them agree
// in their low 21 bits. Each name chains 17 three-letter blocks; at every step two blocks lead
// from the same low bits to the same low bits again, and the low bits of a hash depend on the
// low bits of what came before only, so every choice of the blocks keeps the collision.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ossar::test {

constexpr uint32_t kCollidingBits = 0x1FFFFF;

inline uint32_t Fnv1a(uint32_t hash, std::string_view text) {
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}
inline uint32_t Fnv1a(std::string_view text) { return Fnv1a(2166136261u, text); }

// The first count names (at most 2^17), all lower-case ASCII.
inline std::vector<std::string> CollidingNames(size_t count) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::vector<std::pair<std::string, std::string>> pairs;
    uint32_t state = 2166136261u;
    for (int step = 0; step < 17; ++step) {
        std::unordered_map<uint32_t, std::string> seen;
        bool found = false;
        for (char a : kLetters)
            for (char b : kLetters)
                for (char c : kLetters) {
                    if (found) continue;
                    const std::string block{a, b, c};
                    const uint32_t next = Fnv1a(state, block);
                    auto [at, fresh] = seen.try_emplace(next & kCollidingBits, block);
                    if (fresh) continue;
                    pairs.emplace_back(at->second, block);
                    state = next;
                    found = true;
                }
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < count && i < (size_t{1} << pairs.size()); ++i) {
        std::string name;
        for (size_t step = 0; step < pairs.size(); ++step)
            name += (i >> step) & 1 ? pairs[step].second : pairs[step].first;
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace ossar::test
