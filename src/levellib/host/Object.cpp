#include "levellib/host/Object.h"

namespace ossar {

void GameCollectGarbage() {}

}  // namespace ossar
