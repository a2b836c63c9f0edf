/*
 * Formats local times and dates as text and passes log lines to the print routine. The clock is
 * read in one helper, and the Format functions work on the parts they are given, so a fixed time
 * gives a fixed text.
 */
#include "levellib/runtime/Logger.h"

#include "levellib/runtime/Print.h"

namespace ossar {

namespace {
String twoDigits(int value) { return value <= 9 ? u"0" + fromInt(value) : fromInt(value); }

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return parts;
}
}  // namespace

Logger& Logger::New() {
    static Logger logger;
    return logger;
}

String& Logger::logStartTime() {
    static String start;
    return start;
}

void Logger::Log(const String& text) {
    // A formatted time is never empty, so empty means nothing was logged yet and later calls keep
    // the first time.
    if (logStartTime().empty()) logStartTime() = GetTimeString(true);
    PrintMessage(text);
}

String Logger::GetTimeString(bool withUnits) { return FormatTime(localNow(), withUnits); }

String Logger::GetDateString(bool numericMonth) { return FormatDate(localNow(), numericMonth); }

String Logger::GetMonthName(int32_t index, bool longForm) {
    static const char16_t* const kShort[12] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                               u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
    if (index < 0 || index > 11) return String();
    if (!longForm) return kShort[index];
    // Index 2 gives "|2011|MAR|".
    return u"|" + fromInt(2009 + index) + u"|" + kShort[index] + u"|";
}

String Logger::FormatTime(const std::tm& time, bool withUnits) {
    const String h = twoDigits(time.tm_hour);
    const String m = twoDigits(time.tm_min);
    const String s = twoDigits(time.tm_sec);
    return withUnits ? h + u"h" + m + u"m" + s + u"s" : h + u"_" + m + u"_" + s;
}

String Logger::FormatDate(const std::tm& date, bool numericMonth) {
    const String month = numericMonth ? twoDigits(date.tm_mon + 1) : GetMonthName(date.tm_mon, false);
    // tm_year counts from 1900 and tm_mon from 0, so 124, 0, 5 gives "2024_01_05".
    return fromInt(date.tm_year + 1900) + u"_" + month + u"_" + twoDigits(date.tm_mday);
}

}  // namespace ossar
