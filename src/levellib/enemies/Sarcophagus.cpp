/*
 * Takes a sarcophagus off its own list before the common deletion.
 */
#include "levellib/enemies/Sarcophagus.h"

#include "levellib/enemies/LevelLists.h"

namespace ossar {

void Sarcophagus::Delete() {
    levelLists().sarcophagi.RemoveAll(this);
    Enemy::Delete();
}

}  // namespace ossar
