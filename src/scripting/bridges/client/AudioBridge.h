#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/AudioPlayer.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace lua {

// bridge.audio: sources of the game's audio player addressed by ID. Times are microseconds,
// volumes 0..1; unknown IDs act on the do-nothing source. A table of IDs starts, pauses,
// stops or seeks its sources together.
class AudioBridge : public AbstractBridge {
public:
    explicit AudioBridge(qor::sfx::AudioPlayer& player);

    void onLoad(BridgeLoader& loader) override;

    // Microseconds truncated toward zero; NaN gives 0, out-of-range values saturate.
    static sf::Time toTime(double micros);

private:
    int createStaticSource(const std::string& name, bool async);
    int createStreamingSource(const std::string& name);
    Table getActiveSources(ThisState L) const;
    void play(const Ref& ids, std::optional<double> offset);
    void pause(const Ref& ids);
    void stop(const Ref& ids);
    bool isPlaying(int id) const;
    bool isPaused(int id) const;
    bool isStopped(int id) const;
    double getLength(int id) const;
    void setLoop(int id, bool enabled, double start, double end);
    Table getLoop(ThisState L, int id) const;
    void setPlaybackTime(const Ref& ids, double time);
    double getPlaybackTime(int id) const;
    void setVolume(int id, float volume);
    double getVolume(int id) const;
    void setPitch(const Ref& ids, float pitch);
    double getPitch(int id) const;
    void setPosition(int id, float x, float y, float z);
    Table getPosition(ThisState L, int id) const;
    void setAttenuation(int id, float attenuation);
    double getAttenuation(int id) const;
    void setMinimumDistance(int id, float distance);
    double getMinimumDistance(int id) const;
    void setFilter(const Ref& ids, std::optional<Table> filter);
    std::optional<Table> getFilter(ThisState L, int id) const;

    qor::sfx::AbstractAudioSource& source(int id) const;
    void groupDispatch(const Table& ids, std::optional<qor::sfx::AbstractAudioSource::Status> status,
                       std::optional<sf::Time> time);
    // Calls the function on each listed source (one ID or a table); other values do nothing.
    template <typename F>
    void forEachListed(const Ref& ids, F&& function);
    static qor::sfx::AbstractAudioSource::Filter readFilter(const std::optional<Table>& table);

    qor::sfx::AudioPlayer& player;
};

}  // namespace lua
