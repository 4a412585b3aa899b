#include "toolkit/calendar.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct DateCase {
    int day, month, year;
    int weekday;  // 0 Sunday ... 6 Saturday, -1 for no date
};

void expect_days(std::initializer_list<DateCase> cases) {
    for (const DateCase& c : cases)
        EXPECT_EQ(tk::DAY_OF_WEEK(c.day, c.month, c.year), c.weekday)
            << c.day << "." << c.month << "." << c.year;
}

TEST(DayOfWeek, DatesInTheUsualRange) {
    expect_days({
        {1, 1, 2000, 6},  // a Saturday
        {1, 1, 1970, 4},
        {31, 12, 1969, 3},  // just before the old conversion's window
        {19, 1, 2038, 2},
        {20, 1, 2038, 3},  // just after it
        {29, 2, 2000, 2},  // a leap day of a century divisible by 400
        {4, 7, 1776, 4},
        {15, 10, 1582, 5},
        {14, 10, 1582, 4},  // proleptic: no ten days dropped
    });
}

TEST(DayOfWeek, DaysAndMonthsBeyondTheirRangeCarryOver) {
    expect_days({
        {29, 2, 2001, 4},   // 1 March 2001, a Thursday
        {32, 1, 2024, 4},   // 1 February
        {29, 2, 1900, 4},   // 1900 is no leap year: 1 March
        {0, 3, 2024, 4},    // the day before 1 March: 29 February
        {-30, 1, 2024, 5},  // 1 December 2023
        {1, 13, 2023, 1},   // 1 January 2024
        {1, 0, 2024, 5},    // 1 December 2023 too
        {1, -11, 2024, 0},  // 1 January 2023
        {366, 1, 2024, 2},  // 31 December 2024
        {1, 25, 1999, 1},   // 1 January 2001
    });
}

TEST(DayOfWeek, FromTheFirstDayOfYearOneOn) {
    expect_days({
        {1, 1, 1, 1},  // a Monday
        {31, 12, 1, 1},
        {1, 1, 9999, 5},
        {31, 12, 32767, 0},
        {1, 1, 1000000, 6},
        {32, 12, 0, 1},  // carried into year 1
        {1, 13, 0, 1},
        {31, 12, 0, -1},  // the day before: no date
        {0, 1, 1, -1},
        {1, 0, 1, -1},
        {1, 1, -4000, -1},
        {1, 1, 0, -1},
    });
}

TEST(DayOfWeek, ExtremeArgumentsGiveAnAnswerOrMinusOne) {
    expect_days({
        {INT_MIN, INT_MIN, INT_MIN, -1},
        {1, 1, INT_MIN, -1},
        {INT_MIN, 1, 2000, -1},
        {INT_MAX, INT_MAX, INT_MAX, -1},  // beyond the calendar record
    });
    // Large, but a date: must not be -1.
    EXPECT_NE(tk::DAY_OF_WEEK(INT_MAX, 1, 1), -1);
    EXPECT_NE(tk::DAY_OF_WEEK(1, INT_MAX, 1), -1);
    EXPECT_NE(tk::DAY_OF_WEEK(1, INT_MIN, INT_MAX), -1);
}

}  // namespace
