/*
 * Turns an enemy name into display text, falling back to the upper-cased name when the lookup
 * answers empty, so "bat" gives "BAT".
 */
#include "levellib/enemies/EnemyNames.h"

namespace ossar {

String LookupLocalizedText(const String&) { return String(); }

String LocalizeEnemyName(const String& name) {
    const String upper = toUpper(name);
    String result = LookupLocalizedText(upper);
    if (result.empty()) {
        const String warning = u"WARNING: Missing localization tags for enemy name \"" + upper + u"\"";
        (void)warning;
        result = upper;
    }
    return result;
}

}  // namespace ossar
