#pragma once

#include <string>

// Writes a report with a backtrace to a named file when the process dies of a fatal
// signal (segmentation fault, bus error, illegal instruction, arithmetic error, abort).
class CrashHandler {
public:
    static void init(const std::string& fileName);
    static bool dumpExists();
    static std::string readErrorFromDump();
    static void removeDumpFile();
};
