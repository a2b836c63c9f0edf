/*
 * Forwards clipboard access to the platform's backend, cutting outgoing text at a NUL.
 */
#include "foundation/desktop/Clipboard.h"

#include "platform/desktop/ClipboardBackend.h"

std::string getClipboardText() { return platform::systemClipboard().getText(); }

void setClipboardText(const std::string& text) {
    platform::systemClipboard().setText(text.substr(0, text.find('\0')));
}
