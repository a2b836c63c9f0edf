// The candidates and weights of every item pool, as the chance attributes of the game data give
// them. They depend on the document only, so they are read once per game-data document and
// kept until another document is current (a re-parse) or Forget is called.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "levellib/xml/XMLDoc.h"

namespace ossar {

constexpr int32_t kPoolKinds = 6;
constexpr int32_t kPoolLevels = 7;
constexpr int32_t kPoolVariants = 2;

struct CandidateList {
    std::vector<XMLNode*> elements;
    std::vector<uint32_t> ordinals;  // position among the item elements
    std::vector<int32_t> weights;    // each at least 1
};

class PoolCandidates {
public:
    // The candidates of the current game-data document (none without one).
    static Ref<const PoolCandidates> Current();
    // Drops the cached reading, for a document changed in place.
    static void Forget();

    explicit PoolCandidates(XMLNode& root);
    const CandidateList& PerLevel(int32_t kind, int32_t level) const { return perLevel_[kind][level]; }
    const CandidateList& AllLevels() const { return allLevels_; }
    size_t ElementCount() const { return elementCount_; }

private:
    std::array<std::array<CandidateList, kPoolLevels>, kPoolKinds> perLevel_;
    CandidateList allLevels_;
    size_t elementCount_ = 0;
};

}  // namespace ossar
