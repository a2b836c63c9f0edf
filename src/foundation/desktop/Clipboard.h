#pragma once

#include <string>

// The clipboard's text, or "" when it holds none.
std::string getClipboardText();
// Replaces the clipboard's text; the text ends at its first NUL byte. Failures are not reported.
void setClipboardText(const std::string& text);
