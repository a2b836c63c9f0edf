// The settings document, the game-data document and the questions the game code asks of them.
#pragma once

#include "levellib/host/XMLDoc.h"

namespace ossar {

// The game-data document handed to OssarLevel_init (null until a text parsed).
Ref<XMLDoc>& gameDataDocument();
// The settings document (null until LoadPlayerDataXML).
Ref<XMLDoc>& settingsDocument();

}  // namespace ossar
