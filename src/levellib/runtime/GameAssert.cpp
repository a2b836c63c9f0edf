/*
 * A failed check throws an error that carries its text twice: UTF-8 for what(), the String for
 * text().
 */
#include "levellib/runtime/GameAssert.h"

namespace ossar {

GameError::GameError(const String& text) : std::runtime_error(toUtf8(text)), text_(text) {}

void GameAssert(bool condition, const String& message) {
    if (condition) return;
    String text = u"Assertion failed!";
    if (!message.empty()) text += u" " + message;
    throw GameError(text);
}

}  // namespace ossar
