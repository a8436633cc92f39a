// Breaking a host time down for the date and time calls, also when the host
// cannot do it.
#include <gtest/gtest.h>

#include <ctime>
#include <limits>

#include "lib/lib.h"

TEST(LocalTime, OrdinaryTimeAsTheHostBreaksItDown) {
    time_t when = 1700000000;  // November 2023
    struct tm want;
    ASSERT_NE(localtime_r(&when, &want), nullptr);
    struct tm got = LocalFields(when);
    EXPECT_EQ(got.tm_year, want.tm_year);
    EXPECT_EQ(got.tm_mon, want.tm_mon);
    EXPECT_EQ(got.tm_mday, want.tm_mday);
    EXPECT_EQ(got.tm_wday, want.tm_wday);
    EXPECT_EQ(got.tm_hour, want.tm_hour);
    EXPECT_EQ(got.tm_min, want.tm_min);
    EXPECT_EQ(got.tm_sec, want.tm_sec);
}

TEST(LocalTime, TimeTheHostCannotBreakDown) {
    // Only a time_t wider than int holds a year the host's fields cannot.
    if (sizeof(time_t) <= sizeof(int)) GTEST_SKIP() << "every time_t breaks down here";
    time_t when = std::numeric_limits<time_t>::max();
    struct tm probe;
    ASSERT_EQ(localtime_r(&when, &probe), nullptr);
    struct tm got = LocalFields(when);
    EXPECT_EQ(got.tm_year, 0);
    EXPECT_EQ(got.tm_mon, 0);
    EXPECT_EQ(got.tm_mday, 1);
    EXPECT_EQ(got.tm_wday, 1);  // a Monday
    EXPECT_EQ(got.tm_hour, 0);
    EXPECT_EQ(got.tm_min, 0);
    EXPECT_EQ(got.tm_sec, 0);
}
