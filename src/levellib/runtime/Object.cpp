#include "levellib/runtime/Object.h"

namespace ossar {

void GameCollectGarbage() {}

}  // namespace ossar
