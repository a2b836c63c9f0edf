/*
 * Turns sound names into playing sources. Static sounds go through loadSound, which shares decoded
 * resources by name, while each streamed one reads its own copy of the file; both end in
 * addSource, which hands out the ID. From then on the tick drives the source, polling it while it
 * asks for more ticks and destroying it once its status is Stopped, so a new source has to be
 * started before the next tick. File events only drop cache entries and leave the sources alone.
 */
#include "audio/AudioPlayer.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <algorithm>

#include "audio/AsyncAudioSource.h"
#include "audio/AudioSynchronizerGenerator.h"
#include "audio/StaticAudioSource.h"
#include "audio/StreamingAudioSource.h"
#include "foundation/Utilities.h"

namespace qor::sfx {

AudioPlayer::AudioPlayer(res::ResourceHost& game) : game(game) {
    // Both callbacks capture this. Their handles are declared after the cache and the sources, so
    // they are destroyed before the data that the callbacks use.
    tickHandle = game.addTickCallback([this] { tick(); }, 0);
    resourceHandle = game.getResources().addCallback(
        [this](res::ResourceEvent event) { handleResourceEvent(event); }, res::AllResourceEvents, 0);
}

AudioPlayer::~AudioPlayer() = default;

int AudioPlayer::addStaticSource(const std::string& name, bool async) {
    std::shared_ptr<SoundResource> resource = loadSound(name, async);
    if (!resource) return 0;
    // The state of the resource picks the class, not the flag: a cached sound may still be loading
    // although async is false, and then it needs the source that can wait.
    if (resource->isValid()) return addSource(std::make_unique<StaticAudioSource>(std::move(resource)));
    return addSource(std::make_unique<AsyncAudioSource>(std::move(resource), async));
}

int AudioPlayer::addStreamingSource(const std::string& rawName) {
    const std::string name = res::normalizeResourceName(rawName);
    std::vector<char> data;
    if (!game.getResources().loadResource(name, data)) {
        logger.error("Failed to open streaming audio file '{}': file not found", name);
        return 0;
    }
    logger.debug("Opening streaming audio file '{}'...", name);
    // The bytes move into the source, because the stream decodes from them for as long as it
    // plays.
    auto source = std::make_unique<StreamingAudioSource>(std::move(data));
    if (!source->isValid()) {
        logger.error("Failed to open streaming audio file '{}': invalid audio format", name);
        return 0;
    }
    return addSource(std::move(source));
}

AbstractAudioSource* AudioPlayer::getSource(int id) const {
    auto found = sources.find(id);
    return found == sources.end() ? nullptr : found->second.get();
}

std::vector<int> AudioPlayer::getActiveSources() const {
    std::vector<int> ids;
    for (const auto& [id, source] : sources)
        if (source->getStatus() != AbstractAudioSource::Stopped) ids.push_back(id);
    return ids;
}

// Destroys the sources instead of stopping them one by one. idCounter runs on, so old IDs find
// nothing, and the next tick clears them from pendingTicks.
void AudioPlayer::stopAll() { sources.clear(); }

AudioSynchronizer AudioPlayer::makeSynchronizer(const std::vector<int>& ids) const {
    std::unordered_map<const sync::AudioSynchronizerGeneratorBase*,
                       std::unique_ptr<sync::AudioSynchronizerBase>>
        byKind;
    for (int id : ids) {
        AbstractAudioSource* source = getSource(id);
        if (!source) continue;
        const sync::AudioSynchronizerGeneratorBase& generator = source->getSynchronizerGenerator();
        // The generator's address is the key: two IDs that share a generator and a third with
        // another give two synchronizers. These refer to the sources without owning them, so use
        // the result before a tick or stopAll destroys one.
        std::unique_ptr<sync::AudioSynchronizerBase>& synchronizer = byKind[&generator];
        if (!synchronizer) synchronizer = generator.generate();
        synchronizer->addSource(*source);
    }
    std::vector<std::unique_ptr<sync::AudioSynchronizerBase>> synchronizers;
    for (auto& entry : byKind) synchronizers.push_back(std::move(entry.second));
    return AudioSynchronizer(std::move(synchronizers));
}

std::shared_ptr<SoundResource> AudioPlayer::loadSound(const std::string& rawName, bool async) {
    const std::string name = res::normalizeResourceName(rawName);
    // A hit ignores async and may still be decoding. Missing files are not stored, so the next
    // request looks for them again.
    if (auto cached = cache.find(name); cached != cache.end()) return cached->second;
    std::shared_ptr<SoundResource> resource = async ? loadAsync(name) : loadNow(name);
    if (resource) cache.emplace(name, resource);
    return resource;
}

std::shared_ptr<SoundResource> AudioPlayer::loadAsync(const std::string& name) {
    logger.debug("Asynchronously loading audio file '{}'...", name);
    std::shared_ptr<sf::InputStream> stream = game.getResources().openStream(name);
    if (!stream) {
        logger.error("Failed to open audio file '{}': file not found", name);
        return nullptr;
    }
    // The lambda shares ownership of the stream, which keeps it alive for the decoding; a null
    // result reports failure.
    return std::make_shared<SoundResource>(name, [stream]() -> std::unique_ptr<sf::SoundBuffer> {
        auto buffer = std::make_unique<sf::SoundBuffer>();
        if (!buffer->loadFromStream(*stream)) return nullptr;
        return buffer;
    });
}

std::shared_ptr<SoundResource> AudioPlayer::loadNow(const std::string& name) {
    std::vector<char> data;
    if (!game.getResources().loadResource(name, data)) {
        logger.error("Failed to open audio file '{}': file not found", name);
        return nullptr;
    }
    logger.debug("Loading audio file '{}'...", name);
    auto buffer = std::make_unique<sf::SoundBuffer>();
    if (data.empty() || !buffer->loadFromMemory(data.data(), data.size())) {
        logger.error("Failed to open audio file '{}': invalid audio format", name);
        return nullptr;
    }
    auto resource = std::make_shared<SoundResource>(name, std::move(buffer));
    logger.debug("Loaded audio file '{}'.", name);
    return resource;
}

int AudioPlayer::addSource(std::unique_ptr<AbstractAudioSource> source) {
    if (!source) return 0;
    const int id = ++idCounter;
    if (source->onTick()) pendingTicks.push_back(id);
    sources.emplace(id, std::move(source));
    return id;
}

void AudioPlayer::removeStoppedSounds() {
    std::erase_if(
        sources, [](const auto& entry) { return entry.second->getStatus() == AbstractAudioSource::Stopped; });
}

void AudioPlayer::tick() {
    // IDs whose source is gone are dropped along with those that finished waiting.
    std::erase_if(pendingTicks, [this](int id) {
        AbstractAudioSource* source = getSource(id);
        return !source || !source->onTick();
    });
    // Runs after the polling, so a source whose load has just ended is judged by its new status.
    removeStoppedSounds();
}

void AudioPlayer::handleResourceEvent(const res::ResourceEvent& event) {
    switch (event.type) {
        case res::ResourceEvent::FileModified:
        case res::ResourceEvent::FileAdded:
        case res::ResourceEvent::FileRemoved:
            cache.erase(event.name);
            break;
        case res::ResourceEvent::FolderModified:
            if (event.name.empty())
                cache.clear();
            else
                dropCacheFolder(event.name);
            break;
    }
}

void AudioPlayer::dropCacheFolder(const std::string& folder) {
    cache.erase(folder);
    // The slash keeps siblings out: "sounds" becomes "sounds/", which matches "sounds/a.wav" but
    // not "sounds2/a.wav". The map is sorted, so the matches form one run that starts at
    // lower_bound.
    const std::string prefix = stringEndsWith(folder, "/") ? folder : folder + "/";
    auto first = cache.lower_bound(prefix);
    auto last = first;
    while (last != cache.end() && stringStartsWith(last->first, prefix)) ++last;
    cache.erase(first, last);
}

}  // namespace qor::sfx
