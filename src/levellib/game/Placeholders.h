// Front-end services of the game shell that the library keeps only as names: each does nothing
// and answers the zero value of its result (the empty text for a text).
#pragma once

#include <cstdint>

#include "levellib/runtime/Text.h"

namespace ossar {

inline void PlatformInit() {}
inline void StartAudioEngine() {}
inline void EndAudioEngine() {}
inline void PlatformShutdown() {}
inline String GetPlayerID() { return String(); }
inline int32_t GetCloudSaveTimestamp() { return 0; }
inline String LoadCloudSave() { return String(); }
inline void SetVSync(int32_t) {}
inline int32_t GetAudioEngineSongPosition(int32_t) { return 0; }
inline void UpdateAudioEngine() {}
inline void PlatformPump() {}

}  // namespace ossar
