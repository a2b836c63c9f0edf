#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TimeSource.h"
#include "foundation/Timer.h"
#include "gui3/core/InvocationHandle.h"

namespace cfg {
class Config;
}

namespace gui3 {

class Interface;

namespace res {
class ResourceManager;
}

// The root of a GUI program: owns its windows and runs the frame loop, the calls deferred
// to the end of each frame and the frame pacing.
class Application {
public:
    explicit Application(TimeSource& timeSource = TimeSource::system());
    virtual ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual res::ResourceManager& getResourceManager() const = 0;
    virtual sf::Texture* getTexture(unsigned int page) const;
    // Texture coordinates of a white pixel on page 0.
    virtual sf::Vector2f getWhitePixel() const = 0;
    virtual cfg::Config& getConfig() const = 0;
    virtual int init(const std::vector<std::string>& arguments);
    virtual void handleError(std::exception& error);
    // A new Interface for this application, owned by the caller.
    virtual Interface* makeInterface();
    // Runs when the last open window is about to close.
    virtual void cleanUpBeforeExit();

    // Runs frames until no window is left; a non-zero init result ends it at once.
    int run(const std::vector<std::string>& arguments);

    Interface* open();
    void close(const Interface* interface);
    // Closes every window. Outside a window's processing or closing the Interfaces go at
    // once; otherwise the loop destroys them once that has returned.
    void exit();
    std::vector<Interface*> getOpenInterfaces() const;

    void setFramerateLimit(int limit);
    int getFramerateLimit() const { return framerateLimit; }
    sf::Time getFrameTime() const { return frameTimer.getFrameTime(); }
    sf::Texture* getMainTexture() const { return getTexture(0); }

    std::shared_ptr<InvocationHandle> invokeLater(std::function<void()> function, int order);
    std::size_t getQueuedCallCount() const { return deferredCalls.size(); }

    void cleanUpWindowResources();
    void updateVerticalSync();
    // The calls queued before the pass began, in order. Calls queued meanwhile wait
    // for the next pass; after an error the calls not yet run stay queued, in order.
    void runInvokeLaterFunctions();

private:
    void processInterfaces();
    void destroyInterface(std::size_t index);
    void requeue(std::vector<std::shared_ptr<InvocationHandle>> unrun);

    std::vector<std::unique_ptr<Interface>> interfaces;
    std::vector<std::shared_ptr<InvocationHandle>> deferredCalls;
    FramerateTimer frameTimer;
    int framerateLimit = 60;
    // Interfaces in use further up the stack: processing, closing or being destroyed.
    int busyDepth = 0;
};

}  // namespace gui3
