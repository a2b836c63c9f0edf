/*
 * Asks the item rules about an element at most once and keeps the answer by ordinal, so an element
 * listed in several pools shares it.
 */
#include "levellib/items/PoolSource.h"

namespace ossar {

// answers_ is sized through the member, as the parameter has been moved from by then; candidates_
// must therefore stay declared before answers_.
PoolSource::PoolSource(Ref<XMLDoc> document, Ref<const PoolCandidates> candidates, ItemRules rules)
    : document_(std::move(document)),
      candidates_(std::move(candidates)),
      rules_(rules),
      answers_(candidates_->ElementCount(), kUnknown) {}

bool PoolSource::Allows(const CandidateList& list, uint32_t index) {
    Answer& answer = answers_[list.ordinals[index]];
    if (answer == kUnknown) answer = rules_.Allows(*list.elements[index]) ? kYes : kNo;
    return answer == kYes;
}

}  // namespace ossar
