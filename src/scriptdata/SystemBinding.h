#pragma once

// The clock of the C interface. The text between the outer braces is plain C that scripts hand
// to LuaJIT's ffi.cdef once QORC_API is removed.

#include "scriptdata/CInterface.h"

extern "C" {

/* Whole microseconds since the first call in the process, from a monotonic clock. */
QORC_API double qorC_sys_getClockMicroseconds(void);
}
