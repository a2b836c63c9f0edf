// What one generation of item pools draws from, kept alive while a pool may still be drawn: the
// game-data document, its pool candidates, and the run's item rules as they were when the pools
// were generated. Each element's answer is asked once and kept.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "levellib/items/ItemRules.h"
#include "levellib/items/PoolCandidates.h"

namespace ossar {

class PoolSource {
public:
    PoolSource(Ref<XMLDoc> document, Ref<const PoolCandidates> candidates, ItemRules rules);
    // Whether the candidate at index of list may appear under the rules.
    bool Allows(const CandidateList& list, uint32_t index);
    // Whether it draws from these candidates under these rules.
    bool Serves(const PoolCandidates* candidates, const ItemRules& rules) const {
        return candidates_.get() == candidates && rules_ == rules;
    }
    const PoolCandidates& Candidates() const { return *candidates_; }

private:
    enum Answer : uint8_t { kUnknown, kYes, kNo };
    Ref<XMLDoc> document_;
    Ref<const PoolCandidates> candidates_;
    ItemRules rules_;
    std::vector<Answer> answers_;  // by element ordinal
};

}  // namespace ossar
