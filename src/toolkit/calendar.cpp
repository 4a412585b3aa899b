#include "calendar.h"

#include <climits>
#include <ctime>

namespace tk {

namespace {

long long floor_div(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
long long floor_mod(long long a, long long b) {
    return a - floor_div(a, b) * b;
}

// Days from 1 January 1970 to the date (month 1-12), any year.
long long days_from_civil(long long y, long long m, long long d) {
    y -= m <= 2;
    const long long era = floor_div(y, 400);
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct CivilDate {
    long long year, month, day;  // month 1-12
};

CivilDate civil_from_days(long long z) {
    z += 719468;
    const long long era = floor_div(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2), m, d};
}

// The date part of the library's calendar conversion, without its 1970-2038
// window: carries seconds, minutes, hours, days and months over, fills in the
// date, the day of the week and of the year. False when no date of year 1 or
// later results.
bool normalize_calendar(std::tm& dtime) {
    const long long seconds_of_day = dtime.tm_sec + 60LL * dtime.tm_min + 3600LL * dtime.tm_hour;
    const long long months = 12LL * dtime.tm_year + dtime.tm_mon;
    const long long year = 1900 + floor_div(months, 12);
    const long long month = floor_mod(months, 12) + 1;
    const long long days =
        days_from_civil(year, month, 1) + (dtime.tm_mday - 1LL) + floor_div(seconds_of_day, 86400);
    if (days < days_from_civil(1, 1, 1)) return false;
    const CivilDate date = civil_from_days(days);
    if (date.year - 1900 > INT_MAX) return false;

    const long long rest = floor_mod(seconds_of_day, 86400);
    dtime.tm_sec = static_cast<int>(rest % 60);
    dtime.tm_min = static_cast<int>(rest / 60 % 60);
    dtime.tm_hour = static_cast<int>(rest / 3600);
    dtime.tm_mday = static_cast<int>(date.day);
    dtime.tm_mon = static_cast<int>(date.month - 1);
    dtime.tm_year = static_cast<int>(date.year - 1900);
    dtime.tm_wday = static_cast<int>(floor_mod(days + 4, 7));  // 1 January 1970 was a Thursday
    dtime.tm_yday = static_cast<int>(days - days_from_civil(date.year, 1, 1));
    dtime.tm_isdst = 0;
    return true;
}

}  // namespace

int DAY_OF_WEEK(int day, int month, int year) {
    // The months are carried into the year here, where the record's int fields
    // cannot overflow; a year beyond the record's range gives no date.
    const long long months = 12LL * (year - 1900LL) + (month - 1LL);
    const long long years_since_1900 = floor_div(months, 12);
    if (years_since_1900 < INT_MIN || years_since_1900 > INT_MAX) return -1;
    std::tm dtime{};
    dtime.tm_year = static_cast<int>(years_since_1900);
    dtime.tm_mon = static_cast<int>(floor_mod(months, 12));
    dtime.tm_mday = day;
    dtime.tm_hour = 0;
    dtime.tm_min = 0;
    dtime.tm_sec = 1;
    dtime.tm_isdst = -1;
    if (!normalize_calendar(dtime)) return -1;
    return dtime.tm_wday;
}

}  // namespace tk
