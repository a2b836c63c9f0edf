/*
 * Writes diagnostic lines to one file stream shared by both functions, opened lazily and flushed
 * after each line. The located form only builds its text and passes it on.
 */
#include "foundation/DebugLog.h"

#include <chrono>
#include <fstream>

namespace {

const std::chrono::steady_clock::time_point debugClock = std::chrono::steady_clock::now();
std::ofstream debugFile;
bool logOpen = false;

}  // namespace

void writeDebugOutput(const std::string& text) {
    if (!logOpen) {
        debugFile.open("debug-log.txt", std::ios::out | std::ios::trunc | std::ios::binary);
        // Set even if the open failed, so the open is tried just once.
        logOpen = true;
    }
    // The file keeps CR LF line ends.
    debugFile << text << "\r\n";
    debugFile.flush();
}

void writeDebugLocation(const char* file, unsigned line, const char* text) {
    const auto elapsed = std::chrono::steady_clock::now() - debugClock;
    const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    writeDebugOutput("[" + std::to_string(micros) + "] " + file + std::to_string(line) + text);
}
