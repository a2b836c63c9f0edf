#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AbstractAudioSource.h"
#include "audio/AudioSynchronizer.h"
#include "audio/SoundResource.h"
#include "foundation/CallbackManager.h"
#include "foundation/Logger.h"
#include "res/ResourceEvent.h"
#include "res/ResourceHost.h"

namespace qor::sfx {

// Owns the audio sources of one game and addresses them by IDs that only grow (0 means
// failure). Keeps decoded sounds by name until their files change; each tick finishes
// pending loads and destroys every source that has stopped.
class AudioPlayer {
public:
    explicit AudioPlayer(res::ResourceHost& game);
    virtual ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    int addStaticSource(const std::string& name, bool async);
    int addStreamingSource(const std::string& name);
    AbstractAudioSource* getSource(int id) const;
    std::vector<int> getActiveSources() const;
    void stopAll();
    // One synchronizer per kind of source among the IDs; unknown IDs are skipped.
    AudioSynchronizer makeSynchronizer(const std::vector<int>& ids) const;

    std::shared_ptr<SoundResource> loadSound(const std::string& name, bool async);
    int addSource(std::unique_ptr<AbstractAudioSource> source);
    void removeStoppedSounds();
    void handleResourceEvent(const res::ResourceEvent& event);

private:
    std::shared_ptr<SoundResource> loadAsync(const std::string& name);
    std::shared_ptr<SoundResource> loadNow(const std::string& name);
    void tick();
    void dropCacheFolder(const std::string& folder);

    res::ResourceHost& game;
    std::map<std::string, std::shared_ptr<SoundResource>> cache;
    std::unordered_map<int, std::unique_ptr<AbstractAudioSource>> sources;
    std::vector<int> pendingTicks;
    int idCounter = 0;
    CallbackManager<>::ScopedHandle tickHandle;
    res::AbstractSource::Callbacks::ScopedHandle resourceHandle;
    Logger logger{"SoundPlayer"};
};

}  // namespace qor::sfx
