/*
 * Lets callers use a source without first testing whether it exists. The setters drop their
 * arguments and the getters return constants, so no call influences a later one.
 */
#pragma once

#include "audio/AbstractAudioSource.h"

namespace qor::sfx {

// Stands in for IDs that name no source: does nothing and answers neutral values.
class NullAudioSource : public AbstractAudioSource {
public:
    // One object can serve all callers, because it holds no state that they could disturb.
    static NullAudioSource& getInstance();

    void play() override {}
    void pause() override {}
    void stop() override {}
    // Never Playing, even after play, so code waiting for the sound to end finishes at once.
    Status getStatus() const override { return Stopped; }
    sf::Time getLength() const override { return sf::Time::Zero; }
    void setPlaybackTime(sf::Time) override {}
    sf::Time getPlaybackTime() const override { return sf::Time::Zero; }
    void setVolume(float) override {}
    float getVolume() const override { return 0.f; }
    void setPitch(float) override {}
    // A factor of 1 means unchanged speed.
    float getPitch() const override { return 1.f; }
    void setLoop(Loop) override {}
    Loop getLoop() const override { return Loop{}; }
    void setPosition(sf::Vector3f) override {}
    sf::Vector3f getPosition() const override { return {}; }
    void setAttenuation(float) override {}
    float getAttenuation() const override { return 0.f; }
    void setMinimumDistance(float) override {}
    float getMinimumDistance() const override { return 1.f; }
    void setFilter(Filter) override {}
    Filter getFilter() const override { return Filter{}; }
};

}  // namespace qor::sfx
