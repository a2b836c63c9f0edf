/*
 * Builds a pool's order one weighted draw at a time, and drops its source once no candidates
 * remain. A set source therefore means the order may still grow.
 */
#include "levellib/items/ItemPool.h"

#include "levellib/runtime/Random.h"

namespace ossar {

XMLNode* ItemPool::At(size_t position) {
    while (position >= order_.size() && source_) drawNext();
    return position < order_.size() ? order_[position] : nullptr;
}

const std::vector<XMLNode*>& ItemPool::Elements() {
    while (source_) drawNext();
    return order_;
}

void ItemPool::clear() {
    order_.clear();
    source_.reset();
}

void ItemPool::push_back(XMLNode* element) {
    // Without drawing the rest first, later draws would land behind the appended element.
    Elements();
    order_.push_back(element);
}

void ItemPool::StartDraw(Ref<PoolSource> source, const CandidateList& list, uint32_t state) {
    order_.clear();
    source_ = std::move(source);
    // Only the address is kept, so the list must live as long as the drawing; weights are not read
    // until the first draw.
    list_ = &list;
    started_ = false;
    state_ = state;
}

void ItemPool::DrawNow(Ref<PoolSource> source, const CandidateList& list) {
    // The state given here is not used, as the draws below come from the shared random source.
    StartDraw(std::move(source), list, 0);
    draw_.Start(list.weights);
    while (!draw_.Done()) keepIfAllowed(draw_.Take(RandomIntInRange(0, draw_.RangeEnd())));
    source_.reset();
}

void ItemPool::drawNext() {
    if (!started_) {
        draw_.Start(list_->weights);
        started_ = true;
    }
    if (!draw_.Done()) {
        state_ = lcgNext(state_);
        keepIfAllowed(draw_.Take(rangeFromDraw(state_ >> 8, 0, draw_.RangeEnd())));
    }
    if (draw_.Done()) source_.reset();
}

void ItemPool::keepIfAllowed(uint32_t index) {
    if (source_->Allows(*list_, index)) order_.push_back(list_->elements[index]);
}

}  // namespace ossar
