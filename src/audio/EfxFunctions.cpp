/*
 * Fetches the filter functions on the first call of get and keeps them for the rest of the
 * program.
 */
#include "audio/EfxFunctions.h"

#include <SFML/Audio/SoundBuffer.hpp>

#include "foundation/Error.h"

namespace qor::sfx {

namespace {

template <typename Function>
Function lookUp(const char* name) {
    // OpenAL answers null for a name it does not know, which isComplete detects later.
    return reinterpret_cast<Function>(alGetProcAddress(name));
}

EfxFunctions lookUpAll() {
    // A live buffer keeps the audio device and its context open during the look-up.
    sf::SoundBuffer keepDeviceOpen;
    EfxFunctions functions;
    functions.genFilters = lookUp<LPALGENFILTERS>("alGenFilters");
    functions.deleteFilters = lookUp<LPALDELETEFILTERS>("alDeleteFilters");
    functions.filteri = lookUp<LPALFILTERI>("alFilteri");
    functions.filterf = lookUp<LPALFILTERF>("alFilterf");
    functions.getFilterf = lookUp<LPALGETFILTERF>("alGetFilterf");
    return functions;
}

}  // namespace

const EfxFunctions& EfxFunctions::get() {
    static const EfxFunctions functions = lookUpAll();
    // Tested on each call: an incomplete table stays stored, so later calls throw again without a
    // new look-up.
    if (!functions.isComplete()) throw Error("The audio device provides no EFX filter functions");
    return functions;
}

}  // namespace qor::sfx
