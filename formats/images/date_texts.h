// Dates and times as digits: the default name of a screen recording ("20120529_153012") and the time
// stamps of saved documents ("2012-05-29T15:30:12"), in local time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace tavu {

// The decimal text of value with zeros in front up to width digits (1 to 4): 7 at width 2 gives
// "07", 5 at width 4 "0005", 123 at width 2 "123".
std::string PadNumber(int32_t value, int32_t width);
// "20120529".
std::string FormatDateDigits(int32_t year, int32_t month, int32_t day);
// "153012".
std::string FormatTimeDigits(int32_t hour, int32_t minute, int32_t second);
// "2012-05-29" with separator "-".
std::string FormatDateSep(int32_t year, int32_t month, int32_t day, const std::string& separator);
// "15:30:12" with separator ":".
std::string FormatTimeSep(int32_t hour, int32_t minute, int32_t second, const std::string& separator);
// "2012-05-29T15:30:12" for that moment in local time, without a time zone.
std::string FormatDateTimeIso(std::time_t time);
// The date and the time of this moment as digits.
std::string CurrentDateDigits();
std::string CurrentTimeDigits();

}  // namespace tavu
