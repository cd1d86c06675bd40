/*
 * Turns calendar fields into decimal text of fixed width, so that the results sort in time order
 * as plain strings for years of four digits. The formatters join PadNumber pieces with or without
 * a separator. Those that start from a moment break it down through LocalTime first and undo the
 * offsets of std::tm.
 */
#include "formats/images/date_texts.h"

namespace tavu {

namespace {

// localtime_r writes into the caller's struct, where localtime would share one static result
// between callers.
std::tm LocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

}  // namespace

// One test per possible missing digit: 7 at width 3 skips the first and passes the other two,
// giving "007". Longer values are never cut.
std::string PadNumber(int32_t value, int32_t width) {
    std::string text;
    if (value < 1000 && width > 3) text += '0';
    if (value < 100 && width > 2) text += '0';
    if (value < 10 && width > 1) text += '0';
    return text + std::to_string(value);
}

std::string FormatDateDigits(int32_t year, int32_t month, int32_t day) {
    return PadNumber(year, 4) + PadNumber(month, 2) + PadNumber(day, 2);
}

std::string FormatTimeDigits(int32_t hour, int32_t minute, int32_t second) {
    return PadNumber(hour, 2) + PadNumber(minute, 2) + PadNumber(second, 2);
}

std::string FormatDateSep(int32_t year, int32_t month, int32_t day, const std::string& separator) {
    return PadNumber(year, 4) + separator + PadNumber(month, 2) + separator + PadNumber(day, 2);
}

std::string FormatTimeSep(int32_t hour, int32_t minute, int32_t second, const std::string& separator) {
    return PadNumber(hour, 2) + separator + PadNumber(minute, 2) + separator + PadNumber(second, 2);
}

std::string FormatDateTimeIso(std::time_t time) {
    const std::tm t = LocalTime(time);
    // tm_year counts from 1900 and tm_mon from 0: 112 and 4 stand for 2012 and May.
    return FormatDateSep(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, "-") + "T" +
           FormatTimeSep(t.tm_hour, t.tm_min, t.tm_sec, ":");
}

std::string CurrentDateDigits() {
    const std::tm t = LocalTime(std::time(nullptr));
    return FormatDateDigits(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::string CurrentTimeDigits() {
    const std::tm t = LocalTime(std::time(nullptr));
    return FormatTimeDigits(t.tm_hour, t.tm_min, t.tm_sec);
}

}  // namespace tavu
