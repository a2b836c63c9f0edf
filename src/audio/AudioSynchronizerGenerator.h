#pragma once

#include <memory>

#include "audio/AudioSynchronizerBase.h"

namespace qor::sfx::sync {

// Makes synchronizers of one kind; the one generator object of a kind identifies it.
class AudioSynchronizerGeneratorBase {
public:
    virtual ~AudioSynchronizerGeneratorBase() = default;
    virtual std::unique_ptr<AudioSynchronizerBase> generate() const = 0;
};

template <typename T>
class AudioSynchronizerGenerator : public AudioSynchronizerGeneratorBase {
public:
    static const AudioSynchronizerGenerator& instance() {
        static const AudioSynchronizerGenerator generator;
        return generator;
    }
    std::unique_ptr<AudioSynchronizerBase> generate() const override { return std::make_unique<T>(); }
};

}  // namespace qor::sfx::sync
