#pragma once

// Marks a function of the C interface that scripts call through LuaJIT's FFI: plain C
// linkage, exported by name from the program.
#ifdef __cplusplus
#define QORC_API extern "C" __attribute__((visibility("default")))
#else
#define QORC_API __attribute__((visibility("default")))
#endif
