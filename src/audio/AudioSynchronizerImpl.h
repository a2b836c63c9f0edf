#pragma once

#include <vector>

#include "audio/AudioSynchronizerBase.h"

namespace qor::sfx::sync {

// A synchronizer that keeps the sources of type T (or derived from it) it is given.
template <typename T>
class AudioSynchronizerImpl : public AudioSynchronizerBase {
public:
    void addSource(AbstractAudioSource& source) override {
        if (auto* typed = dynamic_cast<T*>(&source)) sources.push_back(typed);
    }

protected:
    const std::vector<T*>& getSources() const { return sources; }

private:
    std::vector<T*> sources;
};

}  // namespace qor::sfx::sync
