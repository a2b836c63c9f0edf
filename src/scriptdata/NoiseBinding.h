#pragma once

// The noise function of the C interface. The text between the outer braces is plain C that
// scripts hand to LuaJIT's ffi.cdef once QORC_API is removed.

#include "scriptdata/CInterface.h"

extern "C" {

/* A 31-bit hash of three integers, the same on every run. */
QORC_API int qorC_noise_gen3(int x, int y, int z);
}
