// Linked into every benchmark of the level library: the benchmarks run on the main thread with
// the pooled blocks and kept buffers of the library's worker.
#include "levellib/runtime/ThreadStorage.h"

namespace {
const ossar::ThreadStorage benchThreadStorage;
}  // namespace
