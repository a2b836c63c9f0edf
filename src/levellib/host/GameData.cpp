/*
 * Each accessor returns a reference to its own function-local static, so assigning through it
 * replaces the document for later callers.
 */
#include "levellib/host/GameData.h"

namespace ossar {

Ref<XMLDoc>& gameDataDocument() {
    static Ref<XMLDoc> doc;
    return doc;
}

Ref<XMLDoc>& settingsDocument() {
    static Ref<XMLDoc> doc;
    return doc;
}

}  // namespace ossar
