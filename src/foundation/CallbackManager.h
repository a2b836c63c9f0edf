#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// An ordered list of listeners for one kind of event. Listeners register a function
// with an event mask and an order; firing calls, over a copy of the list, every entry
// whose mask shares a bit with the fired mask. Handles stay safe after the manager is gone.
// A firing stops as soon as its manager is cleared or destroyed by one of its callbacks.
template <typename... Args>
class CallbackManager {
public:
    using Callback = std::function<void(Args...)>;

    struct CallbackStruct {
        Callback callback;
        int mask;
        int order;
        int id;
    };

private:
    using Token = std::shared_ptr<CallbackManager*>;

public:
    class Handle {
    public:
        Handle() = default;
        Handle(int id, std::weak_ptr<CallbackManager*> manager) : id(id), manager(std::move(manager)) {}

        void remove() const {
            if (Token locked = manager.lock()) (*locked)->removeCallback(id);
        }
        int getId() const { return id; }

    private:
        int id = 0;
        std::weak_ptr<CallbackManager*> manager;
    };

    // Owns a registration: removes the callback when destroyed or given another handle.
    class ScopedHandle {
    public:
        ScopedHandle() = default;
        ScopedHandle(Handle handle) : handle(std::move(handle)) {}
        ScopedHandle(ScopedHandle&& other) noexcept : handle(std::exchange(other.handle, Handle())) {}
        ScopedHandle& operator=(ScopedHandle&& other) noexcept {
            if (this != &other) {
                handle.remove();
                handle = std::exchange(other.handle, Handle());
            }
            return *this;
        }
        ScopedHandle& operator=(Handle other) {
            handle.remove();
            handle = std::move(other);
            return *this;
        }
        ScopedHandle(const ScopedHandle&) = delete;
        ScopedHandle& operator=(const ScopedHandle&) = delete;
        ~ScopedHandle() { handle.remove(); }

        void remove() {
            handle.remove();
            handle = Handle();
        }
        const Handle& get() const { return handle; }

    private:
        Handle handle;
    };

    CallbackManager() : token(std::make_shared<CallbackManager*>(this)) {}
    ~CallbackManager() { token.reset(); }

    // The token points at this object's address, so managers are neither copied nor moved.
    CallbackManager(const CallbackManager&) = delete;
    CallbackManager& operator=(const CallbackManager&) = delete;

    Handle addCallback(Callback callback, int mask, int order) {
        const int id = nextId++;
        auto position =
            std::upper_bound(callbacks.begin(), callbacks.end(), order,
                             [](int value, const CallbackStruct& entry) { return value < entry.order; });
        callbacks.insert(position, CallbackStruct{std::move(callback), mask, order, id});
        return Handle(id, token);
    }

    // Drops every listener. Outstanding handles become inert and a running firing stops.
    void clear() {
        callbacks.clear();
        token = std::make_shared<CallbackManager*>(this);
    }

    bool empty() const { return callbacks.empty(); }

    void removeCallback(int id) {
        auto found = std::find_if(callbacks.begin(), callbacks.end(),
                                  [id](const CallbackStruct& entry) { return entry.id == id; });
        if (found != callbacks.end()) callbacks.erase(found);
    }

    // Callbacks may add or remove entries while they run: the firing walks a copy.
    void fireCallback(int mask, Args... args) const {
        const std::vector<CallbackStruct> snapshot = callbacks;
        const std::weak_ptr<CallbackManager*> alive = token;
        for (const CallbackStruct& entry : snapshot) {
            if (alive.expired()) return;
            if (entry.mask & mask) entry.callback(args...);
        }
    }

private:
    std::vector<CallbackStruct> callbacks;
    int nextId = 0;
    Token token;
};
