// The six functions the library exports; nothing else is visible outside it.
#pragma GCC visibility push(default)
#include "levellib/api/OssarLevel.h"
#pragma GCC visibility pop

#include <exception>

#include "levellib/api/GenerationParameters.h"
#include "levellib/api/LevelGenerator.h"
#include "levellib/runtime/Print.h"

namespace {
// No C++ exception may cross the C interface.
template <class F, class R>
R guarded(F&& body, R failure) {
    // A handler here keeps an exception from unwinding into C callers, whatever language binds to
    // these functions.
    try {
        // The value is returned as the failure argument's type, which is why the void exports end
        // their lambda with ", 0".
        return body();
    } catch (const std::exception& e) {
        // Only the message survives the exception; the caller learns of the failure from the
        // returned value, if there is one.
        ossar::PrintMessage(std::string("OssarLevel error: ") + e.what());
    } catch (...) {
        ossar::PrintMessage("OssarLevel error: unexpected failure");
    }
    // Reached only after a handler has run, since a body that succeeds has already returned.
    return failure;
}
}  // namespace

extern "C" {

// The caller gets no result, so a failed init shows up only as a printed message.
void OssarLevel_init(const char* gameDataXml) {
    guarded([&] { return ossar::LevelGenerator::instance().init(gameDataXml), 0; }, 0);
}

void OssarLevel_cleanUp(void) {
    guarded([] { return ossar::LevelGenerator::instance().cleanUp(), 0; }, 0);
}

void OssarLevel_makeDefaultParameters(OssarLevel_GenerationParameters* parameters) {
    // The record is bound to a reference below, so NULL has to be stopped here.
    if (!parameters) {
        ossar::PrintMessage("OssarLevel error: makeDefaultParameters was given a NULL record");
        return;
    }
    ossar::MakeDefaultParameters(*parameters);
}

int OssarLevel_generateLevel(const OssarLevel_GenerationParameters* parameters) {
    // -1 marks an exception; other values come straight from the generator.
    return guarded([&] { return ossar::LevelGenerator::instance().generateLevel(parameters); }, -1);
}

const LevelDataView* OssarLevel_getLevelData(int slot) {
    // The cast makes the failure value the same type as the lambda's result, which a bare nullptr
    // would not be.
    return guarded([&] { return ossar::LevelGenerator::instance().getLevelData(slot); },
                   static_cast<const LevelDataView*>(nullptr));
}

void OssarLevel_freeLevel(int slot) {
    guarded([&] { return ossar::LevelGenerator::instance().freeLevel(slot), 0; }, 0);
}

}  // extern "C"
