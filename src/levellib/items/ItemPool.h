// One item pool: its candidates in weighted random order, drawn only as far as item choice walks
// it. Each draw comes from the pool's own copy of the generator, started in the state the shared
// source would have had at the pool's first draw, so a pool drawn to its end is the order drawing
// it at once gives. Elements the source's rules reject keep their draw and leave the order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "levellib/items/PoolSource.h"
#include "levellib/items/WeightedDraw.h"

namespace ossar {

class ItemPool {
public:
    // The element at position of the order, drawn that far; null past its end.
    XMLNode* At(size_t position);
    bool empty() { return At(0) == nullptr; }
    // The whole order, drawn to its end.
    const std::vector<XMLNode*>& Elements();
    // Empty, with nothing left to draw.
    void clear();
    // Appends the element after the whole order.
    void push_back(XMLNode* element);

    // Starts the order of list, a candidate list of source, to be drawn from the generator state
    // `state` as the pool is walked.
    void StartDraw(Ref<PoolSource> source, const CandidateList& list, uint32_t state);
    // Draws the whole order of list now, from the shared random source.
    void DrawNow(Ref<PoolSource> source, const CandidateList& list);

private:
    void drawNext();
    void keepIfAllowed(uint32_t index);

    std::vector<XMLNode*> order_;
    Ref<PoolSource> source_;  // while candidates remain to be drawn
    const CandidateList* list_ = nullptr;
    WeightedDraw draw_;
    bool started_ = false;
    uint32_t state_ = 0;
};

}  // namespace ossar
