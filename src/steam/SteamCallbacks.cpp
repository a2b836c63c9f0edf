/*
 * Both functions visit the variant with a generic lambda, so a new alternative only has to supply
 * its own callbackID.
 */
#include "steam/SteamCallbacks.h"

namespace qor::steam::port {

std::int32_t callbackIDOf(const CallbackRecord& record) {
    return std::visit([](const auto& held) { return std::decay_t<decltype(held)>::callbackID; }, record);
}

const void* dataOf(const CallbackRecord& record) {
    // The pointer aims into the caller's record and ends with it, or when another alternative is
    // assigned.
    return std::visit([](const auto& held) -> const void* { return &held; }, record);
}

}  // namespace qor::steam::port
