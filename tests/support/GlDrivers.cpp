#include "support/GlDrivers.h"

#include <dlfcn.h>
#include <link.h>

#include <SFML/Window/Context.hpp>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace testsupport {

std::string LoadedGlDrivers() {
    std::string list;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& found = *static_cast<std::string*>(data);
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr)
                found += (found.empty() ? "" : ":") + std::string(info->dlpi_name);
            return 0;
        },
        &list);
    return list;
}

void HoldGlDriversLoaded() {
    if (std::getenv("DISPLAY") == nullptr) return;
    const sf::Context context;
    std::istringstream drivers(LoadedGlDrivers());
    // Never unloaded: the handles are not needed again.
    for (std::string driver; std::getline(drivers, driver, ':');)
        dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace testsupport
