#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "steam/SteamListener.h"

namespace qor::steam {

namespace priv {

class AbstractCallbackHandle {
public:
    virtual ~AbstractCallbackHandle() = default;
    virtual bool isExpired() const = 0;
};

class APICallbackImpl;

// The object registered with Steam; it hands every call to the impl that owns it.
class CallbackStruct : public port::Listener {
public:
    CallbackStruct(std::int32_t callbackID, APICallbackImpl& owner) : Listener(callbackID), owner(owner) {}

    void runCallResult(const void* data, bool ioFailure, port::CallHandle handle) override;
    void runCallback(const void* data) override;
    std::int32_t getCallbackSizeBytes() const override;

private:
    APICallbackImpl& owner;
};

// One registration with Steam: a listener for every callback of an ID, or the call result
// of one call handle. Destroying it unregisters it while Steam still holds it.
class APICallbackImpl {
public:
    using Function = std::function<void(const void*, bool)>;

    APICallbackImpl(Function function, std::int32_t callbackID, std::uint32_t sizeBytes,
                    port::CallHandle callHandle, bool isCallResult);
    APICallbackImpl(const APICallbackImpl&) = delete;
    APICallbackImpl& operator=(const APICallbackImpl&) = delete;
    virtual ~APICallbackImpl();

    static void runCallResult(APICallbackImpl& impl, const void* data, bool ioFailure,
                              port::CallHandle handle);
    static void runCallback(APICallbackImpl& impl, const void* data);
    static std::int32_t getCallbackSizeBytes(const APICallbackImpl& impl);

    bool isCallResult() const { return callResult; }
    bool isDone() const { return done; }
    CallbackStruct& getCallbackStruct() { return callbackStruct; }

private:
    CallbackStruct callbackStruct;
    Function function;
    std::int32_t callbackID;
    std::uint32_t sizeBytes;
    port::CallHandle callHandle;
    bool callResult;
    bool done = false;
};

class APICallbackHandle : public AbstractCallbackHandle {
public:
    template <typename... Args>
    explicit APICallbackHandle(Args&&... args) : impl(std::forward<Args>(args)...) {}
    bool isExpired() const override { return impl.isCallResult() && impl.isDone(); }
    APICallbackImpl& getImpl() { return impl; }

private:
    APICallbackImpl impl;
};

// Runs an action once when destroyed; registers nothing with Steam.
class GenericCallbackHandle : public AbstractCallbackHandle {
public:
    explicit GenericCallbackHandle(std::function<void()> action) : action(std::move(action)) {}
    ~GenericCallbackHandle() override;
    bool isExpired() const override { return false; }

private:
    std::function<void()> action;
};

}  // namespace priv

// Keeps a Steam listener, call result or undo action registered while it lives.
class Callback {
public:
    Callback() = default;
    explicit Callback(std::unique_ptr<priv::AbstractCallbackHandle> handle) : handle(std::move(handle)) {}
    Callback(Callback&& other) noexcept = default;
    // Takes the other's registration first, then ends the one held before.
    Callback& operator=(Callback&& other) noexcept;
    ~Callback() = default;

    static Callback forListener(priv::APICallbackImpl::Function function, std::int32_t callbackID,
                                std::uint32_t sizeBytes);
    static Callback forCallResult(priv::APICallbackImpl::Function function, std::int32_t callbackID,
                                  std::uint32_t sizeBytes, port::CallHandle callHandle);
    static Callback forGenericRegistration(std::function<void()> action);

    bool isEmpty() const { return !handle; }
    bool isExpired() const { return handle && handle->isExpired(); }
    priv::AbstractCallbackHandle* getHandle() const { return handle.get(); }

private:
    std::unique_ptr<priv::AbstractCallbackHandle> handle;
};

}  // namespace qor::steam
