#pragma once

#include "foundation/TickSource.h"
#include "res/SourceAggregator.h"

namespace res {

// What a component that loads resources while the game runs asks of its host: the game's
// sources and its tick.
class ResourceHost : public qor::TickSource {
public:
    virtual SourceAggregator& getResources() const = 0;
};

}  // namespace res
