/*
 * Ties a registration with Steam to the life of a C++ object. A factory on Callback builds the
 * impl on the heap and then registers its CallbackStruct; Steam calls that struct, which passes
 * the data through the impl to the stored function. The struct refers back to its impl, so the
 * impl has to keep its address; moving a Callback moves only the pointer to it. Destruction undoes
 * the registration, or runs the stored action for a generic handle.
 */
#include "net/steam/Callback.h"

#include "steam/SteamPort.h"

namespace qor::steam {

namespace priv {

void CallbackStruct::runCallResult(const void* data, bool ioFailure, port::CallHandle handle) {
    APICallbackImpl::runCallResult(owner, data, ioFailure, handle);
}

void CallbackStruct::runCallback(const void* data) { APICallbackImpl::runCallback(owner, data); }

std::int32_t CallbackStruct::getCallbackSizeBytes() const {
    return APICallbackImpl::getCallbackSizeBytes(owner);
}

APICallbackImpl::APICallbackImpl(Function function, std::int32_t callbackID, std::uint32_t sizeBytes,
                                 port::CallHandle callHandle, bool isCallResult)
    : callbackStruct(callbackID, *this),
      function(std::move(function)),
      callbackID(callbackID),
      sizeBytes(sizeBytes),
      callHandle(callHandle),
      callResult(isCallResult) {}

APICallbackImpl::~APICallbackImpl() {
    // Nothing to undo when the factory has not registered the struct yet or Steam no longer holds
    // it.
    if (!callbackStruct.isRegistered()) return;
    if (callResult)
        port::getSteamPort().unregisterCallResult(callbackStruct, callHandle);
    else
        port::getSteamPort().unregisterCallback(callbackStruct);
}

void APICallbackImpl::runCallResult(APICallbackImpl& impl, const void* data, bool ioFailure,
                                    port::CallHandle handle) {
    // A result for another call is ignored and leaves done false, so this registration keeps
    // waiting.
    if (handle != impl.callHandle) return;
    impl.function(data, ioFailure);
    // Set after the function returns, so isExpired() stays false while the function still runs.
    impl.done = true;
}

void APICallbackImpl::runCallback(APICallbackImpl& impl, const void* data) { impl.function(data, false); }

std::int32_t APICallbackImpl::getCallbackSizeBytes(const APICallbackImpl& impl) {
    return static_cast<std::int32_t>(impl.sizeBytes);
}

GenericCallbackHandle::~GenericCallbackHandle() {
    // An empty action is skipped, since calling an empty std::function throws and a throw out of
    // this destructor would end the program.
    if (action) action();
}

}  // namespace priv

Callback& Callback::operator=(Callback&& other) noexcept {
    std::unique_ptr<priv::AbstractCallbackHandle> previous = std::move(handle);
    handle = std::move(other.handle);
    previous.reset();
    return *this;
}

Callback Callback::forListener(priv::APICallbackImpl::Function function, std::int32_t callbackID,
                               std::uint32_t sizeBytes) {
    // The false marks a listener: isExpired() stays false for it, however often it is called, and
    // the handle 0 goes unused.
    auto handle = std::make_unique<priv::APICallbackHandle>(std::move(function), callbackID, sizeBytes,
                                                            port::CallHandle{0}, false);
    port::getSteamPort().registerCallback(handle->getImpl().getCallbackStruct(), callbackID);
    return Callback(std::move(handle));
}

Callback Callback::forCallResult(priv::APICallbackImpl::Function function, std::int32_t callbackID,
                                 std::uint32_t sizeBytes, port::CallHandle callHandle) {
    auto handle = std::make_unique<priv::APICallbackHandle>(std::move(function), callbackID, sizeBytes,
                                                            callHandle, true);
    port::getSteamPort().registerCallResult(handle->getImpl().getCallbackStruct(), callHandle);
    return Callback(std::move(handle));
}

Callback Callback::forGenericRegistration(std::function<void()> action) {
    return Callback(std::make_unique<priv::GenericCallbackHandle>(std::move(action)));
}

}  // namespace qor::steam
