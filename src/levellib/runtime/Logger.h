// The game code's small logger: lines go to the print routine; no file is ever written.
#pragma once

#include <ctime>

#include "levellib/runtime/Text.h"

namespace ossar {

class Logger {
public:
    // The logger of the static initialisation; its file stream stays null.
    static Logger& New();
    // Prints the text as one line; the first call also records the start time.
    void Log(const String& text);

    static String GetTimeString(bool withUnits);
    static String GetDateString(bool numericMonth);
    // Index 0 is January; any index outside 0..11 gives the empty text.
    static String GetMonthName(int32_t index, bool longForm);

    // "09h05m03s" with units, "09_05_03" without.
    static String FormatTime(const std::tm& time, bool withUnits);
    // "2024_01_05" with a numeric month, "2024_JAN_05" without.
    static String FormatDate(const std::tm& date, bool numericMonth);

    // The time of the first Log, empty until then.
    static String& logStartTime();

private:
    void* stream_ = nullptr;
};

class TextLog {
public:
    static void Write(const String&) {}
};

}  // namespace ossar
