/*
 * Holds one decoded buffer and announces it through two atomic flags. While the loader thread runs
 * neither flag is set and getBuffer() throws, so callers go through await() first; both
 * constructors end in setBuffer().
 */
#include "audio/SoundResource.h"

#include "foundation/Error.h"

namespace qor::sfx {

SoundResource::SoundResource(std::string name, std::unique_ptr<sf::SoundBuffer> buffer)
    : res::Resource(std::move(name)) {
    setBuffer(std::move(buffer));
}

SoundResource::SoundResource(std::string name, Loader loader) : res::Resource(std::move(name)) {
    loaderThread = std::thread([this, loader = std::move(loader)] {
        // A loader that throws counts as a failed load; nothing escapes the thread.
        std::unique_ptr<sf::SoundBuffer> loaded;
        try {
            loaded = loader();
        } catch (...) {
            loaded.reset();
        }
        setBuffer(std::move(loaded));
    });
}

// The loader writes into this object, so it has to finish before the members go.
SoundResource::~SoundResource() {
    if (loaderThread.joinable()) loaderThread.join();
}

bool SoundResource::await() {
    if (loaderThread.joinable()) loaderThread.join();
    return isValid();
}

const sf::SoundBuffer& SoundResource::getBuffer() const {
    if (!isValid() || isFailed()) throw Error("Attempt to access invalid sound buffer");
    return *buffer;
}

// The buffer is stored before the valid flag is raised, so a thread that sees the flag finds the
// buffer in place. Null marks the load as failed.
void SoundResource::setBuffer(std::unique_ptr<sf::SoundBuffer> newBuffer) {
    const bool present = newBuffer != nullptr;
    buffer = std::move(newBuffer);
    valid.exchange(present);
    failed.exchange(!present);
}

std::size_t SoundResource::getMemoryUsage() const {
    if (!isValid()) return 0;
    return static_cast<std::size_t>(buffer->getSampleCount()) * 2 * buffer->getChannelCount();
}

}  // namespace qor::sfx
