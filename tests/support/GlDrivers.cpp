/*
 * Finds GL driver modules among the process's loaded shared objects and pins them there.
 */
#include "support/GlDrivers.h"

#include <dlfcn.h>
#include <link.h>

#include <SFML/Window/Context.hpp>
#include <cstdlib>
#include <cstring>

namespace testsupport {

std::vector<std::string> LoadedGlDrivers() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr)
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            // Zero continues the walk; another value would stop it at this module.
            return 0;
        },
        &drivers);
    return drivers;
}

void HoldGlDriversLoaded() {
    if (std::getenv("DISPLAY") == nullptr) return;
    // Must exist before the listing: RTLD_NOLOAD pins only modules already in memory.
    const sf::Context context;
    // Never unloaded: the handles are not needed again.
    for (const std::string& driver : LoadedGlDrivers())
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace testsupport
