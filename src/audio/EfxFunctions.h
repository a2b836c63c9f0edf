#pragma once

#include <AL/al.h>
#include <AL/efx.h>

namespace qor::sfx {

// The EFX filter functions, looked up by name from the OpenAL implementation once.
struct EfxFunctions {
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
    LPALGETFILTERF getFilterf = nullptr;

    bool isComplete() const { return genFilters && deleteFilters && filteri && filterf && getFilterf; }

    // Throws Error when the implementation lacks one of them.
    static const EfxFunctions& get();
};

}  // namespace qor::sfx
