/*
 * Drives the windows of a program frame by frame: each turn of run() processes the windows, then
 * runs the calls deferred with invokeLater(), then lets the frame timer tick if a positive limit
 * is set. Closing and destroying are separate steps, and a closed window normally stays in the
 * list until the next interface pass removes it. The busy depth tells exit() whether an Interface
 * is still in use on the call stack.
 */
#include "gui3/core/Application.h"

#include <algorithm>
#include <utility>

#include "gui3/core/Interface.h"

namespace gui3 {

namespace {

constexpr int microsecondsPerSecond = 1000000;
// Passing this to setFramerateLimit() asks for vertical sync; being below 1, it also keeps run()
// from ticking the frame timer.
constexpr int verticalSyncLimit = -1;

// Compares the order alone, so calls of equal order count as equivalent and their sequence is left
// to the insertion and merge below.
bool orderedBefore(const std::shared_ptr<InvocationHandle>& a, const std::shared_ptr<InvocationHandle>& b) {
    return a->getOrder() < b->getOrder();
}

// Marks an Interface in use further up the stack for as long as it lives.
class BusyScope {
public:
    // A counter instead of a flag, because scopes nest: a window may be closed while another is
    // processing. The destructor lowers it on exceptions too.
    explicit BusyScope(int& depth) : depth(depth) { ++depth; }
    ~BusyScope() { --depth; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& depth;
};

}  // namespace

// 16666 microseconds is 1000000 / 60 rounded down, which matches the default limit of 60.
Application::Application(TimeSource& timeSource) : frameTimer(sf::microseconds(16666), timeSource) {
    updateVerticalSync();
}

Application::~Application() {
    deferredCalls.clear();
    while (!interfaces.empty()) {
        destroyInterface(0);
    }
}

void Application::destroyInterface(std::size_t index) {
    // Out of the list first, so that code run by its destruction sees a consistent list.
    std::unique_ptr<Interface> doomed = std::move(interfaces[index]);
    interfaces.erase(interfaces.begin() + static_cast<std::ptrdiff_t>(index));
    // Raised during destruction so that an exit() called from there only closes windows and does
    // not start destroying others inside this call.
    const BusyScope busy(busyDepth);
    doomed.reset();
}

sf::Texture* Application::getTexture(unsigned int) const { return nullptr; }

int Application::init(const std::vector<std::string>&) { return 0; }

// Rethrows the exception being handled, so it must be called from inside a catch block. An
// override that returns normally lets the loop carry on.
void Application::handleError(std::exception&) { throw; }

Interface* Application::makeInterface() { return new Interface(this); }

void Application::cleanUpBeforeExit() {}

int Application::run(const std::vector<std::string>& arguments) {
    if (const int result = init(arguments); result != 0) return result;
    while (!interfaces.empty()) {
        processInterfaces();
        try {
            runInvokeLaterFunctions();
        } catch (std::exception& error) {
            handleError(error);
        }
        if (framerateLimit >= 1) frameTimer.tick();
    }
    return 0;
}

void Application::processInterfaces() {
    // By position: Interfaces opened meanwhile are appended and processed in this pass.
    for (std::size_t i = 0; i < interfaces.size();) {
        Interface* interface = interfaces[i].get();
        if (!interface->isWindowOpen()) {
            // No increment after this: the erase moves the next Interface into position i.
            destroyInterface(i);
            continue;
        }
        try {
            const BusyScope busy(busyDepth);
            interface->process();
        } catch (std::exception& error) {
            handleError(error);
        }
        ++i;
    }
}

Interface* Application::open() {
    std::unique_ptr<Interface> interface(makeInterface());
    // Opened before it joins the list; if this throws, the unique_ptr frees the Interface and the
    // list is unchanged.
    interface->openWindow();
    interfaces.push_back(std::move(interface));
    updateVerticalSync();
    return interfaces.back().get();
}

void Application::close(const Interface* interface) {
    const auto found = std::find_if(interfaces.begin(), interfaces.end(),
                                    [interface](const auto& held) { return held.get() == interface; });
    if (found == interfaces.end()) return;
    (*found)->closeWindow();
    invokeLater([this] { updateVerticalSync(); }, 0);
}

void Application::exit() {
    {
        const BusyScope busy(busyDepth);
        for (std::size_t i = 0; i < interfaces.size(); ++i) {
            interfaces[i]->closeWindow();
        }
    }
    // Destroying an Interface while one is processing or closing would pull it out from
    // under itself; the interface pass removes the closed ones instead.
    if (busyDepth > 0) return;
    while (!interfaces.empty()) {
        destroyInterface(0);
    }
}

std::vector<Interface*> Application::getOpenInterfaces() const {
    std::vector<Interface*> result;
    result.reserve(interfaces.size());
    for (const auto& interface : interfaces) {
        result.push_back(interface.get());
    }
    return result;
}

void Application::setFramerateLimit(int limit) {
    framerateLimit = limit;
    // Whole microseconds, so a limit of 144 gives 6944. Zero or a negative limit leaves the
    // timer's frame time as it was.
    if (limit > 0) frameTimer.setFrameTime(sf::microseconds(microsecondsPerSecond / limit));
    updateVerticalSync();
}

std::shared_ptr<InvocationHandle> Application::invokeLater(std::function<void()> function, int order) {
    auto handle = std::make_shared<InvocationHandle>(std::move(function), order);
    // The upper bound places a call behind those of equal order, so they run first in, first out:
    // order 0 added to 0, 0, 5 lands at index 2.
    const auto place = std::upper_bound(deferredCalls.begin(), deferredCalls.end(), handle, orderedBefore);
    deferredCalls.insert(place, handle);
    return handle;
}

void Application::cleanUpWindowResources() {
    const auto open = std::count_if(interfaces.begin(), interfaces.end(),
                                    [](const auto& interface) { return interface->isWindowOpen(); });
    // The closing window must still count as open here, so a count of 1 means it is the last one.
    if (open != 1) return;
    // The closing window is still in use up the stack, should the clean-up call exit().
    const BusyScope busy(busyDepth);
    cleanUpBeforeExit();
}

void Application::updateVerticalSync() {
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        // At most the first window syncs, so a frame does not wait for the display once per
        // window.
        interfaces[i]->setVerticalSyncEnabled(i == 0 && framerateLimit == verticalSyncLimit);
    }
}

void Application::runInvokeLaterFunctions() {
    std::vector<std::shared_ptr<InvocationHandle>> pass;
    // Swapping leaves the member queue empty, so calls queued by a running function collect there
    // and cannot disturb this iteration.
    pass.swap(deferredCalls);
    for (std::size_t i = 0; i < pass.size(); ++i) {
        try {
            pass[i]->invoke();
        } catch (...) {
            requeue({pass.begin() + static_cast<std::ptrdiff_t>(i), pass.end()});
            throw;
        }
    }
}

void Application::requeue(std::vector<std::shared_ptr<InvocationHandle>> unrun) {
    // The unrun calls were queued before anything queued during the pass, so they go
    // first among equal orders.
    std::vector<std::shared_ptr<InvocationHandle>> merged;
    merged.reserve(unrun.size() + deferredCalls.size());
    // std::merge takes from the first range on ties, and both inputs are already sorted: unrun
    // orders 1, 3 and queued 1, 2 become 1, 1, 2, 3 with the unrun 1 in front.
    std::merge(unrun.begin(), unrun.end(), deferredCalls.begin(), deferredCalls.end(),
               std::back_inserter(merged), orderedBefore);
    deferredCalls = std::move(merged);
}

}  // namespace gui3
