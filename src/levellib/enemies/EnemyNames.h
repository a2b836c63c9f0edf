// The display names of enemies: the upper-cased name, localised when a text exists for it.
#pragma once

#include "levellib/runtime/Text.h"

namespace ossar {

String LocalizeEnemyName(const String& name);
// The front end's localisation table; the library has none, so every key answers empty.
String LookupLocalizedText(const String& key);

}  // namespace ossar
