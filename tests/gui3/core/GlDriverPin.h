#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

// Keeps the loaded OpenGL drivers in memory until the process ends. The driver
// is unloaded when the last context goes, and the leak checker then reports its
// still-referenced allocations as leaks from an unknown module.
namespace gltest {

inline void pinLoadedDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace gltest
