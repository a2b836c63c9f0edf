#pragma once

#include <SFML/Audio/SoundBuffer.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "res/Resource.h"

namespace qor::sfx {

// One decoded sound, shared by the player's cache and the sources playing it. Either
// ready from construction, or decoded by a loader thread of its own; afterwards exactly
// one of valid and failed holds.
class SoundResource : public res::Resource {
public:
    using Loader = std::function<std::unique_ptr<sf::SoundBuffer>()>;

    SoundResource(std::string name, std::unique_ptr<sf::SoundBuffer> buffer);
    SoundResource(std::string name, Loader loader);
    ~SoundResource() override;
    SoundResource(const SoundResource&) = delete;
    SoundResource& operator=(const SoundResource&) = delete;

    // Waits for the loader thread, if one runs; true when a buffer is present.
    bool await();
    bool isValid() const { return valid.load(); }
    bool isFailed() const { return failed.load(); }
    // Throws Error unless valid.
    const sf::SoundBuffer& getBuffer() const;
    void setBuffer(std::unique_ptr<sf::SoundBuffer> newBuffer);

    std::size_t getMemoryUsage() const override;

private:
    std::atomic<bool> valid{false};
    std::atomic<bool> failed{false};
    std::unique_ptr<sf::SoundBuffer> buffer;
    std::thread loaderThread;
};

}  // namespace qor::sfx
