// The day of the week of a date in the proleptic Gregorian calendar.
#pragma once

namespace tk {

// 0 for Sunday to 6 for Saturday, or -1 when the date falls before 1 January
// of year 1. A day or month beyond its range carries over (day 32 of month 1
// is 1 February, month 13 is January of the next year, day 0 the last day of
// the month before).
int DAY_OF_WEEK(int day, int month, int year);

}  // namespace tk
