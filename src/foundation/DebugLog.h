#pragma once

#include <string>

// A plain diagnostic log, "debug-log.txt" in the working directory, opened on first use.
// If it cannot be opened, debug output is silently lost.
void writeDebugOutput(const std::string& text);

// Writes "[<microseconds since start>] <file><line><text>".
void writeDebugLocation(const char* file, unsigned line, const char* text);
