// A particle effect of the front end: made and left as it is.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"
#include "levellib/runtime/Text.h"

namespace ossar {

class ParticleSystemData;

class ParticleSystem : public RefFromThis<ParticleSystem> {
public:
    Ref<ParticleSystem> New(int32_t, int32_t, ParticleSystemData*, int32_t, const String&) {
        return shared_from_this();
    }
    void Init() {}
    void Update() {}
};

}  // namespace ossar
