// The real shared library, loaded with dlopen, and standard output captured into a file.
#pragma once

#include <string>

#include "levellib/api/OssarLevel.h"

namespace ossar::test {

struct OssarLevelLibrary {
    void (*init)(const char*);
    void (*cleanUp)();
    void (*makeDefaultParameters)(OssarLevel_GenerationParameters*);
    int (*generateLevel)(const OssarLevel_GenerationParameters*);
    const LevelDataView* (*getLevelData)(int);
    void (*freeLevel)(int);
};

// Loaded once per process; fails the test when the library or a symbol is missing.
const OssarLevelLibrary& library();

// Polls until the slot's view is there (bounded; fails the test on time-out).
const LevelDataView* waitForView(int slot);

class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    // Stops capturing and returns what was written.
    std::string finish();

private:
    int saved_ = -1;
    std::string path_;
};

}  // namespace ossar::test
